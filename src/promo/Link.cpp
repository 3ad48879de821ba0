#include "promo/Link.hpp"

#include "platform/engine/GameObject.hpp"

namespace game {

void Link::OnDestroy() {
  // Taken out first: an owner that destroys more links from inside the call cannot reach this one again.
  auto callback = std::move(removeMeFromList);
  removeMeFromList = nullptr;
  if (callback && gameObject()) callback(*gameObject());
}

}  // namespace game
