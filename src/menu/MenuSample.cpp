/*
 * Runs the sample menu on its own "MyCoins" preference and passes button presses to AdManager.
 * Policy looks the manager up afresh for each call, and without one the advertisement buttons do
 * nothing. A rewarded video is paid in its callback, which saves the coins before refreshing the
 * label.
 */
#include "menu/MenuSample.hpp"

#include <string>

#include "ads/AdManager.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/SceneManager.hpp"

namespace game {
namespace {

AdManager* Policy() { return AdManager::_instance.get(); }

}  // namespace

void MenuSample::Start() {
  UpdateCoinText();
  if (AdManager* policy = Policy()) policy->RunActions(PageType::Menu, 1, 0);
}

void MenuSample::UpdateCoinText() {
  // The default must match the one used when paying a video, or the first reward would start from
  // a different balance than the one displayed.
  if (coinsText) coinsText->text = "Coins:" + std::to_string(engine::Prefs::GetInt("MyCoins", kStartCoins));
}

void MenuSample::PlayClick() {
  engine::Log::Info("PlayClick");
  engine::SceneManager::LoadScene("LevelSelectionSample");
}

void MenuSample::WatchVideo() {
  engine::Log::Info("---- MenuWatchVideo Click");
  AdManager* policy = Policy();
  if (!policy) return;
  // The answer may come after this page is gone; the coins are paid either way.
  const engine::Ref<MenuSample> self = this;
  policy->ShowRewardVideoWithCallback([self](bool rewarded) {
    if (!rewarded) return;
    // With no saved key the first video stores 100 + 1000 = 1100. The balance is read here, not at
    // the click, so coins saved in the meantime are kept.
    engine::Prefs::SetInt("MyCoins", engine::Prefs::GetInt("MyCoins", kStartCoins) + kVideoCoins);
    if (MenuSample* page = self.get()) page->UpdateCoinText();
    engine::Log::Info("------ Menu Watched video successfully");
  });
}

void MenuSample::LBClick() {
  if (AdManager* policy = Policy()) policy->ShowLeaderBoards();
}

void MenuSample::ACHClick() {
  if (AdManager* policy = Policy()) policy->ShowAchievements();
}

void MenuSample::MoreGamesClick() {
  if (AdManager* policy = Policy()) policy->ShowMoreGames();
}

void MenuSample::SubmitScore() {
  if (AdManager* policy = Policy()) policy->SubmitScore(1000);
}

void MenuSample::ShowAd() {
  if (AdManager* policy = Policy()) policy->ShowAd();
}

void MenuSample::ShowRewardVideoAd() {
  if (AdManager* policy = Policy()) policy->ShowRewardVideo(1000, RewardType::Coins);
}

}  // namespace game
