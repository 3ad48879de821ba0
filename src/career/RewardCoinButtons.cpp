#include "career/RewardCoinButtons.hpp"

#include <string>

#include "platform/engine/Prefs.hpp"

namespace game {
namespace {
constexpr std::string_view kUnlocked = "RewardUnlocked";
}

void RewardCoinButtons::OnEnable() { CheckForRewardCoinsStatus(); }

void RewardCoinButtons::Update() {
  // A reward paid while the buttons are up moves them on at once, so a used button cannot be pressed again.
  if (engine::Prefs::GetInt(kUnlocked) != shown_) CheckForRewardCoinsStatus();
}

void RewardCoinButtons::CheckForRewardCoinsStatus() {
  const int unlocked = engine::Prefs::GetInt(kUnlocked);
  shown_ = unlocked;
  for (auto& button : RewardCoinsButtons)
    if (button) button->interactable = false;
  for (std::size_t i = 0; i < RewardCheck.size(); ++i)
    if (engine::GameObject* tick = RewardCheck[i].get()) tick->SetActive(static_cast<int>(i) < unlocked);
  if (unlocked >= 0 && unlocked < kButtons && unlocked < static_cast<int>(RewardCoinsButtons.size()))
    if (engine::Button* next = RewardCoinsButtons[static_cast<std::size_t>(unlocked)].get()) next->interactable = true;
  if (RewardCounterText) RewardCounterText->text = std::to_string(unlocked);
}

}  // namespace game
