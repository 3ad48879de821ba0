#include "ui/MoveFromScript.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/tween/Tween.hpp"

namespace game {

void MoveFromScript::OnEnable() {
  // A slide cut short by deactivation would resume and pull the element away from its new start.
  engine::Tween::Stop(slide_);
  auto& t = transform();
  const engine::Vector3 p = t.localPosition;
  // Y and Z slide in along their own axis exactly as X does, instead of parking the element at x = -1000.
  engine::Axes target = engine::Axes::X(moveTo);
  switch (moveAxis) {
    case moveFromAxis::X:
      t.localPosition = {kOffscreen, p.y, 0};
      break;
    case moveFromAxis::Y:
      t.localPosition = {p.x, kOffscreen, 0};
      target = engine::Axes::Y(moveTo);
      break;
    case moveFromAxis::Z:
      t.localPosition = {p.x, p.y, kOffscreen};
      target = engine::Axes::Z(moveTo);
      break;
  }
  slide_ = engine::Tween::MoveTo(
      *gameObject(), target,
      engine::TweenParams{}.Duration(moveTime).Delay(moveDelay).Easing(engine::EaseType::easeInBack).Local());
}

}  // namespace game
