#pragma once
// The first-run welcome gift, shown once by the start-up policy before the menu loads. Claiming pays the
// gift and hands back to the policy, which goes on to the menu.
#include <functional>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class WelcomeGiftPage : public engine::Behaviour {
 public:
  static constexpr float kPopUpRise = 1000.0f;  // the pop-up drops in from this far above its place
  static constexpr float kPopUpSeconds = 0.4f;

  static inline engine::Ref<WelcomeGiftPage> instance;

  engine::Ref<engine::GameObject> PopUp;
  engine::Ref<engine::Button> ClaimBtn;
  engine::Ref<engine::Text> Desc;
  int giftCoins = 500;  // paid once, by the claim
  // Told when the page closes (before the start-up policy goes on).
  std::function<void()> onClosed;

  WelcomeGiftPage();
  ~WelcomeGiftPage() override;

  void Awake() override;

  virtual void Open();
  void claimBtnClick();
  void Close();
};

}  // namespace game
