#pragma once
// The sharing pop-up: one share button, its close button held back for a moment. Sharing records
// "IsFBShared" (so the policy stops offering the page), hands over the policy's share coins and, on the
// desktop, copies the share text with the game's link to the clipboard and says so. Opened by the policy
// after the levels it lists and by the garage's share button.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class SharePage : public engine::Behaviour {
 public:
  static constexpr float kCloseGrowSeconds = 0.5f;
  static constexpr float kCloseGrowDelay = 2.5f;

  static inline engine::Ref<SharePage> instance;

  engine::Ref<engine::GameObject> PopUp;
  engine::Ref<engine::GameObject> CloseBtn;
  engine::Ref<engine::Text> Desc;
  // "Link copied", shown after sharing (it hides itself); lives outside the page, which closes.
  engine::Ref<engine::GameObject> CopiedToast;

  SharePage();
  void Awake() override;

  virtual void Open();
  void ShareClick();
  void Close();

  // The share link: the policy's (the remote files may replace it), else the game's setting.
  static std::string ShareLink();
};

}  // namespace game
