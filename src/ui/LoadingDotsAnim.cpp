/*
 * One routine, Cycle, writes the label while Update turns the spinner, so either works without the
 * other. Start launches the first cycle and OnEnable restarts it on later showings.
 */
#include "ui/LoadingDotsAnim.hpp"

#include "platform/engine/Time.hpp"

namespace game {

void LoadingDotsAnim::Start() {
  started_ = true;
  cycle_ = StartRoutine(Cycle());
}

void LoadingDotsAnim::OnEnable() {
  // Deactivation ends routines; showing the screen again starts the label over.
  if (!started_) return;
  // Stopped first so that two cycles never write the label in turn.
  StopRoutine(cycle_);
  cycle_ = StartRoutine(Cycle());
}

void LoadingDotsAnim::Update() {
  if (engine::GameObject* spinner = rotator.get()) {
    auto& t = spinner->transform();
    // Scaled by frame time: a 0.02 s frame turns it by -10 degrees.
    t.SetEulerAngles(t.eulerAngles() + engine::Vector3{0, 0, kSpinDegreesPerSecond * engine::Time::deltaTime});
  }
}

engine::Routine LoadingDotsAnim::Cycle() {
  for (;;) {
    co_await engine::Wait(0);
    Show("Loading");
    co_await engine::Wait(intervalTime);
    Show("Loading.");
    co_await engine::Wait(intervalTime);
    Show("Loading..");
    co_await engine::Wait(intervalTime);
    Show("Loading...");
    // The full label stays twice as long, 0.4 s at the default interval.
    co_await engine::Wait(2 * intervalTime);
  }
}

void LoadingDotsAnim::Show(const char* label) {
  if (engine::Text* text = LoadingText.get()) text->text = label;
}

}  // namespace game
