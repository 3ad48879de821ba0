/*
 * Shows the panel when the stored flag is set and pays the reward as it closes. DoubleReward only
 * asks for the ad, while DoubleBackReward doubles the amount and closes the panel.
 */
#include "career/WelcomBackPanel.hpp"

#include <limits>
#include <string>

#include "ads/AdsManager.hpp"
#include "career/RewardManager.hpp"
#include "career/Store.hpp"
#include "platform/engine/Prefs.hpp"

namespace game {
namespace {
constexpr std::string_view kWelcomeBack = "WelcomeBack";
}

WelcomBackPanel::WelcomBackPanel() {
  RegisterInvokable("DoubleReward", [this] { DoubleReward(); });
  RegisterInvokable("DoubleBackReward", [this] { DoubleBackReward(); });
  RegisterInvokable("ClosePanel", [this] { ClosePanel(); });
}

WelcomBackPanel::~WelcomBackPanel() = default;

void WelcomBackPanel::Start() {
  _instance = this;
  const bool back = engine::Prefs::GetInt(kWelcomeBack) == 1;
  // Cleared at once, so the next start does not show the panel again.
  if (back) engine::Prefs::SetInt(kWelcomeBack, 0);
  if (engine::GameObject* p = panel.get()) p->SetActive(back);
  if (coinsTxt) coinsTxt->text = std::to_string(welcomeBackReward);
}

void WelcomBackPanel::DoubleReward() {
  AdsManager* ads = AdsManager::Instance();
  if (!ads) return;
  // Set before the ad is asked for, so the number is in place when the ad ends.
  if (RewardManager* rewards = RewardManager::_instance.get()) rewards->_ID = kDoubleRewardId;
  ads->ShowRewardedAds();
}

void WelcomBackPanel::DoubleBackReward() {
  welcomeBackReward =
      welcomeBackReward > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max() : welcomeBackReward * 2;
  ClosePanel();
}

// The payment happens here, so DoubleBackReward must double first: 200 becomes one payment of 400.
void WelcomBackPanel::ClosePanel() {
  Store::AddCoins(welcomeBackReward);
  if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

}  // namespace game
