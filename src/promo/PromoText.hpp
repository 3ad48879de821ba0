#pragma once
// Texts the remote promotion files hand to the pop-ups.
#include <string>

#include "platform/engine/Object.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game::promo {

// Shows `remote` on `label` in place of the page's own (translated) text, and keeps it there when the
// language changes. An empty `remote` leaves the page's text alone.
void ShowRemoteText(const engine::Ref<engine::Text>& label, const std::string& remote);

}  // namespace game::promo
