#pragma once
// The main menu page, as far as the coin store reaches it: its wallet label. The page itself arrives with the
// menu scene.
#include <string>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class Menu : public engine::Behaviour {
 public:
  static inline engine::Ref<Menu> _instance;
  engine::Ref<engine::Text> totalCoinsText;

  void Awake() override { _instance = this; }

  void UpdateCoinText() {
    if (totalCoinsText) totalCoinsText->text = std::to_string(engine::Prefs::GetInt("totalCoins"));
  }
};

}  // namespace game
