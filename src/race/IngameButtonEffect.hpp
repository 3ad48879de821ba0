#pragma once
// Press feedback of a race control shape: it shrinks under the finger and springs back when let go.
#include "platform/engine/Behaviour.hpp"

namespace game {

class IngameButtonEffect : public engine::Behaviour {
 public:
  static constexpr float kPressedScale = 0.6f;
  static constexpr float kReleasedScale = 0.8f;
  static constexpr float kDuration = 0.1f;

  void OnPointerDown(const engine::PointerEventData& event) override;
  void OnPointerUp(const engine::PointerEventData& event) override;
};

}  // namespace game
