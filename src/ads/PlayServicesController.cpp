/*
 * Answers the sign-in, leaderboard and achievement calls mainly with log lines. CheckAutoSignIn
 * does its work once after each Awake and chooses its branch by the stored sign-in flag.
 * SignInCallback(true) stores that flag, and a later check then skips SignIn.
 */
#include "ads/PlayServicesController.hpp"

#include <algorithm>

#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/services/games/GamesServices.hpp"

namespace game {

namespace {
constexpr const char* kAuthenticatedKey = "IsGoogleAuthenticate";
}

void PlayServicesController::Awake() {
  instance = this;
  IsCheckedSignIn = false;
}

void PlayServicesController::CheckAutoSignIn() {
  if (IsCheckedSignIn) return;
  engine::Log::Info("----------------CheckAutoSignIn 111111");
  // The flag is stored as text, and a missing key reads as "false", so a first run goes to SignIn.
  if (engine::Prefs::GetString(kAuthenticatedKey, "false") == "false") {
    engine::Log::Info("----------------CheckAutoSignIn 222222222");
    SignIn();
  } else {
    engine::Log::Info("----------------CheckAutoSignIn 333333");
    engine::Log::Info("------------ Google Authenticating in background");
  }
  IsCheckedSignIn = true;
}

void PlayServicesController::SignIn() { engine::Log::Info("----------- playservices 111111111"); }

void PlayServicesController::SignInCallback(bool success) {
  if (success) {
    engine::Log::Info(" Signed in!");
    engine::Prefs::SetString(kAuthenticatedKey, "true");
  } else {
    // The stored flag is left as it was, so an earlier "true" outlives a failed sign-in.
    engine::Log::Info(" Sign-in failed");
  }
}

void PlayServicesController::ShowLeaderBoards() { engine::Log::Info("ShowLeaderBoards called"); }

void PlayServicesController::ShowAchievements() { engine::Log::Info("ShowAchievements called"); }

void PlayServicesController::Check_UnlockAchievement(int LvlNo) {
  engine::Log::Info("--------------- CheckUnlockAchievement 1111 lvlno={}", LvlNo);
  // Looked up by value: with the list {5, 10, 15}, level 10 logs index 1, and level 7 returns
  // before the sign-in query.
  auto it = std::find(UnlockAchievementsInLvls.begin(), UnlockAchievementsInLvls.end(), LvlNo);
  if (it == UnlockAchievementsInLvls.end()) return;
  engine::Log::Info("--------------- CheckUnlockAchievement 22222222 indx={}", it - UnlockAchievementsInLvls.begin());
  // Only the sign-in state is asked: achievements themselves are not reported from here.
  [[maybe_unused]] const bool signedIn = engine::GamesServices::IsLocalPlayerSignedIn();
}

void PlayServicesController::SubmitScoreToLB(int /*score*/) {}

}  // namespace game
