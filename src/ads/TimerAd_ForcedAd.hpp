#pragma once
// The race's forced ad: after a number of seconds of play (counted on scaled time, so pauses halt it), a
// three-second countdown overlay and then a forced interstitial with its small payout. Once per life.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class TimerAd_ForcedAd : public engine::Behaviour {
 public:
  static inline engine::Ref<TimerAd_ForcedAd> instance;

  engine::Ref<engine::GameObject> adBreak;
  engine::Ref<engine::Text> TimmerText;
  float AdAfterTime = 30;
  float elapsedTime = 0;
  bool IsGamePaused = false;
  bool onGameBg = false;
  engine::RoutineHandle timerRoutine;
  bool OneTime = false;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void StartTimer();
  void StopTimer();
  void ResetTimer();
  float GetTimer() const { return elapsedTime; }

 private:
  engine::Routine Countdown();
};

}  // namespace game
