/*
 * Replaces a label's text with one from the remote files.
 */
#include "promo/PromoText.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/services/localization/LocalizeStringEvent.hpp"

namespace game::promo {

void ShowRemoteText(const engine::Ref<engine::Text>& label, const std::string& remote) {
  engine::Text* text = label.get();
  if (!text || remote.empty()) return;
  // The translation component is switched off before the write, so it can't put the translated
  // text back over it.
  if (auto* translation = text->gameObject()->GetComponent<engine::LocalizeStringEvent>())
    translation->SetEnabled(false);
  text->text = remote;
}

}  // namespace game::promo
