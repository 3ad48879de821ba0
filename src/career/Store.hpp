#pragma once
// The coin store page, and the one way rewards add coins: AddCoins pays into the wallet and refreshes every
// coin label that is on screen.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class Store : public engine::Behaviour {
 public:
  static inline engine::Ref<Store> _instance;
  engine::Ref<engine::Text> coinsText;

  void Start() override;
  void OnEnable() override;

  static void AddCoins(int coins);
};

}  // namespace game
