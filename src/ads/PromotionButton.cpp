/*
 * Connects a button's click to the derived class's BuyClicked, and holds the parts of Click that
 * need AdManager and the log, so the header gets by with a forward declaration.
 */
#include "ads/PromotionButton.hpp"

#include "ads/AdManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/ui/Button.hpp"

namespace game {

void PromotionButton::Start() {
  auto* button = gameObject()->GetComponent<engine::Button>();
  if (!button) {
    engine::Log::Warning("{}: no button on this object to attach the click to", gameObject()->name);
    return;
  }
  // The listener checks a Ref, so a click after this behaviour is gone does nothing.
  button->onClick.AddListener([self = engine::Ref<PromotionButton>(this)] {
    if (PromotionButton* b = self.get()) b->BuyClicked();
  });
}

void PromotionButton::LogClick(const char* line) { engine::Log::Info("{}", line); }

AdManager* PromotionButton::Policy() { return AdManager::_instance.get(); }

}  // namespace game
