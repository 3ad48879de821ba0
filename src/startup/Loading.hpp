#pragma once
// The loading page: on the first run it asks for acceptance of the privacy notice before anything moves on;
// once accepted (now or on an earlier run) it shows the loading picture and opens the menu scene 4 s later.
// Later runs also mark the start for the menu's welcome-back bonus.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

class Loading : public engine::Behaviour {
 public:
  static constexpr float kMenuDelaySeconds = 4;
  static constexpr const char* kMenuScene = "MainMenu";

  static inline engine::Ref<Loading> instance;
  static Loading* Instance() { return instance.get(); }

  engine::Ref<engine::GameObject> Loadingscene;  // the loading picture
  engine::Ref<engine::GameObject> privacyPanel;  // the privacy acceptance panel

  Loading();

  void Awake() override;
  void Start() override;

  // The acceptance button.
  void privacyOk();

 private:
  engine::Routine delayloadscene();
  void ShowLoadingPicture();

  engine::RoutineHandle sceneLoad_;
};

}  // namespace game
