#pragma once
// The games-services facade (sign-in, leaderboard, achievements). It asks the games services one thing, whether
// the local player is signed in; the rest is log lines and the remembered sign-in flag "IsGoogleAuthenticate",
// so the policy and the pages can call it whatever stands behind it.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"

namespace game {

class PlayServicesController : public engine::Behaviour {
 public:
  static inline engine::Ref<PlayServicesController> instance;

  std::vector<int> UnlockAchievementsInLvls;
  std::array<std::string, 10> AchievementIds{};
  // The automatic sign-in check has run for this facade.
  bool IsCheckedSignIn = false;

  void Awake() override;

  void CheckAutoSignIn();
  void SignIn();
  void SignInCallback(bool success);
  void ShowLeaderBoards();
  void ShowAchievements();
  void Check_UnlockAchievement(int LvlNo);
  void SubmitScoreToLB(int score);
};

}  // namespace game
