#pragma once
// The race's coin label: shows the stored race coins every frame.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class scoreupdate : public engine::Behaviour {
 public:
  static inline engine::Ref<scoreupdate> instance;
  engine::Ref<engine::Text> CoinText;

  void Awake() override { instance = this; }
  void Update() override;
};

}  // namespace game
