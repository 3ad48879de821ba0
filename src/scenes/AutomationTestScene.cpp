/*
 * Gives automated runs two things to observe: a press that changes a displayed count and stores
 * it, and an object that becomes active after a timed wait. Both behaviours also log what they
 * did.
 */
#include "scenes/AutomationTestScene.hpp"

#include <fmt/format.h>

#include "platform/engine/Automatable.hpp"
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Time.hpp"

namespace game {
namespace {

class CounterButton final : public engine::Behaviour, public engine::Pressable, public engine::TextDisplay {
 public:
  // Continues from the stored count, so presses from an earlier build of the scene still show.
  void Awake() override { presses_ = engine::Prefs::GetInt("automation_presses", 0); }
  bool Press() override {
    ++presses_;
    engine::Prefs::SetInt("automation_presses", presses_);
    engine::Log::Info("Counter pressed {0} times", presses_);
    return true;
  }
  std::string DisplayedText() const override { return fmt::format("Presses: {0}", presses_); }

 private:
  int presses_ = 0;
};

class Revealer final : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  void Start() override { StartRoutine(Reveal()); }

 private:
  engine::Routine Reveal() {
    co_await engine::Wait(1.0f);
    if (target) target->SetActive(true);
    engine::Log::Info("Revealed after {0:.1f} s", engine::Time::time);
  }
};

}  // namespace

void BuildAutomationTestScene(engine::Scene& scene) {
  scene.CreateObject("Counter").AddComponent<CounterButton>();
  // Starts inactive, so the wait runs on a separate object. Setting the target after adding the
  // component is in time, because the routine reads it only after its wait.
  auto& later = scene.CreateObject("Later", nullptr, false);
  scene.CreateObject("Revealer").AddComponent<Revealer>()->target = &later;
  engine::Log::Info("AutomationTest scene built");
}

}  // namespace game
