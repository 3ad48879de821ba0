/*
 * Tweens its object's x and y scale to 0.6 on press and to 0.8, not 1, on release, so an object
 * laid out at another scale rests at 0.8 after its first press.
 */
#include "race/IngameButtonEffect.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/tween/Tween.hpp"

namespace game {

namespace {

void ScaleTo(engine::GameObject& object, float scale, float duration) {
  engine::Tween::ScaleTo(object, engine::Axes::XY(scale, scale),
                         engine::TweenParams{}.Duration(duration).Easing(engine::EaseType::spring));
}

}  // namespace

void IngameButtonEffect::OnPointerDown(const engine::PointerEventData&) {
  ScaleTo(*gameObject(), kPressedScale, kDuration);
}

void IngameButtonEffect::OnPointerUp(const engine::PointerEventData&) {
  ScaleTo(*gameObject(), kReleasedScale, kDuration);
}

}  // namespace game
