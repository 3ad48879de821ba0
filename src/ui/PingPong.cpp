#include "ui/PingPong.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/tween/Tween.hpp"

namespace game {

void PingPong::Start() {
  started_ = true;
  Pulse();
}

void PingPong::OnEnable() {
  // The first showing waits for Start; later showings restart the pulse.
  if (started_) Pulse();
}

void PingPong::OnDisable() { Settle(); }

void PingPong::Pulse() {
  Settle();
  engine::Ref<PingPong> self(this);
  pulse_ = engine::Tween::ScaleBy(*gameObject(), engine::Axes(X, Y),
                                  engine::TweenParams{}
                                      .Duration(time)
                                      .Delay(startAfter)
                                      .Easing(effectType)
                                      .Loop(engine::LoopType::pingPong)
                                      .OnStart([self] {
                                        if (!self) return;
                                        self->restScale_ = self->transform().localScale;
                                        self->pulsing_ = true;
                                      }));
}

void PingPong::Settle() {
  // A pulse stopped half-way would make the next one multiply an already grown scale.
  engine::Tween::Stop(pulse_);
  pulse_ = {};
  if (pulsing_ && gameObject()) transform().localScale = restScale_;
  pulsing_ = false;
}

}  // namespace game
