#pragma once
// The lucky-spin panel: one free spin a day ("SavedDate" holds when the next is free), or one more at once
// for a rewarded ad. It pauses the menu music while it is open and shows the result after the wheel stops.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/audio/AudioSource.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/localization/LocalizeStringEvent.hpp"

namespace game {

class spintimer : public engine::Behaviour {
 public:
  static constexpr int kWaitMinutes = 1440;
  static constexpr float kResultDelay = 2.0f;  // seconds after the wheel stops

  static inline engine::Ref<spintimer> _instance;
  static spintimer* Instance() { return _instance.get(); }

  engine::Ref<engine::GameObject> spinButton;
  engine::Ref<engine::GameObject> watchadforspin;
  engine::Ref<engine::GameObject> arrow;
  engine::Ref<engine::GameObject> congratspanel;
  engine::Ref<engine::GameObject> confetti;
  engine::Ref<engine::GameObject> backbutton;
  engine::Ref<engine::GameObject> backbtn;
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Text> coinstext;
  engine::Ref<engine::AudioSource> audioSource;
  bool ispining = true;  // the next spin is the free one and starts the wait

  spintimer();
  ~spintimer() override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void onclick();
  void panelon();
  void soundmainmenu();
  void back_btn();
  virtual void watchtospin();

 private:
  void StartTimer();
  void Close();
  engine::Routine TimerRoutine();
  engine::Routine ResultRoutine();
  void ShowCollect();

  engine::RoutineHandle timer_;
  engine::Ref<engine::LocalizeStringEvent> timeTextFollower_;
};

}  // namespace game
