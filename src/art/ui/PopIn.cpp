#include "art/ui/PopIn.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/tween/Tween.hpp"
#include "platform/engine/tween/TweenModule.hpp"

namespace game {

void PopIn::OnEnable() {
  // Without a tween module (a bare test scene) the panel simply appears.
  if (!engine::TweenModule::Current()) return;
  engine::Vector3& scale = transform().localScale;
  scale = {0, 0, scale.z};
  tween_ = engine::Tween::ScaleTo(
      *gameObject(), engine::Axes::XY(1, 1),
      engine::TweenParams{}.Duration(duration).Delay(delay).Easing(engine::EaseType::easeOutBack).IgnoreTimeScale());
}

void PopIn::OnDisable() {
  // Hidden halfway through the pop: the next showing starts clean, and nothing is left shrunk.
  if (tween_) engine::Tween::Stop(tween_);
  tween_ = {};
  engine::Vector3& scale = transform().localScale;
  scale = {1, 1, scale.z};
}

}  // namespace game
