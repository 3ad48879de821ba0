#pragma once
// The exit pop-up of the main menu, toggled by the back key while the device has no network (with a network
// the key is the promotion web view's). The menu's key navigation hands the key over here: the pop-up acts
// on it through BackKeyDown alone. Yes quits the game, no closes the pop-up.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

class ExitPopUp : public engine::Behaviour {
 public:
  static constexpr float kButtonGrowSeconds = 0.5f;
  static constexpr float kYesDelay = 0.4f;
  static constexpr float kNoDelay = 0.5f;

  static inline engine::Ref<ExitPopUp> instance;

  engine::Ref<engine::GameObject> ExitInNoNet;
  engine::Ref<engine::GameObject> PopUp;
  engine::Ref<engine::GameObject> YesBtn;
  engine::Ref<engine::GameObject> NoBtn;
  bool isNativeExtiOpened = false;

  void Awake() override;

  // The back key went down while the main menu is open.
  virtual void BackKeyDown();
  void YesClick();
  void NoClick();

 private:
  void OpenPopUp();
};

}  // namespace game
