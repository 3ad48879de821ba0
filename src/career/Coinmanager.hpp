#pragma once
// A wallet label that follows "totalCoins" every frame, and a small free-coins gift.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class Coinmanager : public engine::Behaviour {
 public:
  static constexpr int kFreeCoins = 300;

  engine::Ref<engine::Text> coinsText;

  Coinmanager();

  void Update() override;
  void FreeCoins();
};

}  // namespace game
