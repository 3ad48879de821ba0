/*
 * Starts an endless ping-pong scale tween on showing and stops it on hiding, resetting x and y to
 * 1 both times.
 */
#include "art/ui/Pulse.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/tween/Tween.hpp"
#include "platform/engine/tween/TweenModule.hpp"

namespace game {

void Pulse::OnEnable() {
  if (!engine::TweenModule::Current()) return;
  engine::Vector3& s = transform().localScale;
  s = {1, 1, s.z};
  // One tween leg is half the period: 0.9 s gives 0.45 s growing and, played back, 0.45 s
  // shrinking.
  tween_ = engine::Tween::ScaleTo(*gameObject(), engine::Axes::XY(scale, scale),
                                  engine::TweenParams{}
                                      .Duration(period * 0.5f)
                                      .Easing(engine::EaseType::easeInOutSine)
                                      .Loop(engine::LoopType::pingPong)
                                      .IgnoreTimeScale());
}

void Pulse::OnDisable() {
  if (tween_) engine::Tween::Stop(tween_);
  tween_ = {};
  engine::Vector3& s = transform().localScale;
  s = {1, 1, s.z};
}

}  // namespace game
