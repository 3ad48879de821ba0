/*
 * Shows one of four reward buttons at a time, chosen by a rotation position kept in the
 * preferences. Enabling the panel leads to Open, which writes the coin amounts and lets
 * GetBtnDisplay pick the button; a click passes its reward to the ad manager and picks again. Each
 * pick starts from the stored position and passes over buttons already used.
 */
#include "promo/SocialBtnsController.hpp"

#include <array>
#include <string>

#include "ads/AdManager.hpp"
#include "platform/engine/Prefs.hpp"

namespace game {

namespace {

// Rotation positions in order: like, subscribe, follow, follow.
constexpr std::array<const char*, 4> kUsedKeys{"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"};
constexpr const char* kPositionKey = "ScocialBtnType";

// A key that was never written counts as unused, because the default is "false"; any other stored
// text counts as used.
bool Unused(std::size_t position) { return engine::Prefs::GetString(kUsedKeys[position], "false") == "false"; }

void SetCoins(const engine::Ref<engine::Text>& label, int coins) {
  if (engine::Text* text = label.get()) text->text = std::to_string(coins);
}

}  // namespace

void SocialBtnsController::Awake() { instance = this; }

void SocialBtnsController::OnEnable() { Open(); }

void SocialBtnsController::Open() {
  // Showing the panel runs OnEnable, which comes back here: the rest is done once, on that inner call.
  if (!gameObject()->activeSelf()) {
    gameObject()->SetActive(true);
    // Under an inactive parent SetActive runs no OnEnable, so this return is skipped and the outer
    // call does the work itself.
    if (gameObject()->activeInHierarchy()) return;
  }
  SetCoins(FBCoinsTxt, FBRewardCoins);
  SetCoins(YoutubeCoinsTxt, YoutubeRewardCoins);
  SetCoins(TwitterCoinsTxt, TwitterRewardCoins);
  SetCoins(InstagramCoinsTxt, InstagramRewardCoins);
  BtnType = engine::Prefs::GetInt(kPositionKey, 0);
  HideButtons();
  GetBtnDisplay();
}

void SocialBtnsController::Close() { gameObject()->SetActive(false); }

void SocialBtnsController::HideButtons() {
  for (const auto* button : {&FacebookBtn, &YoutubeBtn, &TwitterBtn, &InstagramBtn})
    if (engine::GameObject* b = button->get()) b->SetActive(false);
}

void SocialBtnsController::GetBtnDisplay() {
  HideButtons();
  IsFoundPossibility = false;
  bool anyUnused = false;
  for (std::size_t i = 0; i < kUsedKeys.size(); ++i) anyUnused = anyUnused || Unused(i);
  // With all four used, no button is shown and the stored position is left alone.
  if (!anyUnused) return;
  // Same order as kUsedKeys, since one position indexes both.
  const std::array<const engine::Ref<engine::GameObject>*, 4> buttons{&FacebookBtn, &YoutubeBtn, &TwitterBtn,
                                                                      &InstagramBtn};
  BtnType = engine::Prefs::GetInt(kPositionKey, 0);
  // At most one pass over the positions (plus one for a stored value outside them): one of them is unused.
  for (std::size_t tries = 0; tries <= kUsedKeys.size(); ++tries) {
    if (BtnType >= 0 && BtnType < static_cast<int>(kUsedKeys.size()) && Unused(static_cast<std::size_t>(BtnType))) {
      if (engine::GameObject* b = buttons[static_cast<std::size_t>(BtnType)]->get()) b->SetActive(true);
      IsFoundPossibility = true;
      // The stored position runs one ahead of BtnType. After position 3 it is 4, which the next
      // pick wraps to 0; if only position 3 is unused, that takes all five tries: 4, 0, 1, 2, 3.
      engine::Prefs::SetInt(kPositionKey, BtnType + 1);
      return;
    }
    const int next = BtnType + 1;
    BtnType = next >= static_cast<int>(kUsedKeys.size()) || next < 0 ? 0 : next;
    engine::Prefs::SetInt(kPositionKey, BtnType);
  }
}

void SocialBtnsController::FacebookBtnClick() {
  if (AdManager* policy = AdManager::_instance.get()) policy->FBLike(FBRewardCoins);
  // Starts at the following position, because the stored one was advanced when this button was
  // shown.
  GetBtnDisplay();
}

void SocialBtnsController::YoutubeBtnClick() {
  if (AdManager* policy = AdManager::_instance.get()) policy->YoutubeSubscribe(YoutubeRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::TwitterBtnClick() {
  if (AdManager* policy = AdManager::_instance.get()) policy->TwitterFollow(TwitterRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::InstagramBtnClick() {
  if (AdManager* policy = AdManager::_instance.get()) policy->InstagramFollow(InstagramRewardCoins);
  GetBtnDisplay();
}

}  // namespace game
