/*
 * Keeps its object active only when its layout matches joystickActivated, and scales button-layout
 * objects on press and release.
 */
#include "race/JoyStickTest.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/tween/Tween.hpp"

namespace game {

namespace {

void ScaleTo(engine::GameObject& object, float scale, float duration) {
  engine::Tween::ScaleTo(object, engine::Axes::XY(scale, scale),
                         engine::TweenParams{}.Duration(duration).Easing(engine::EaseType::spring));
}

}  // namespace

void JoyStickTest::Awake() {
  if (isNone) return;
  // The flag is read once, in Awake; changing it later neither shows nor hides this object.
  gameObject()->SetActive(joystickActivated == isJouStick);
}

void JoyStickTest::OnPointerDown(const engine::PointerEventData&) {
  if (!isJouStick) ScaleTo(*gameObject(), kPressedScale, kDuration);
}

void JoyStickTest::OnPointerUp(const engine::PointerEventData&) {
  if (!isJouStick) ScaleTo(*gameObject(), kReleasedScale, kDuration);
}

}  // namespace game
