/*
 * Pays out a finished race and runs its result page until the player leaves. OnEnable reads the
 * race's coins and hands over to CheckPlayerRank, which compares the place reached with the one
 * the race size needs, picks the texts and pays through GiveRewards. The paid amount stays in onex
 * and twox for the later doubling in Two_X. Meanwhile Update keeps the wallet text current, and
 * LateUpdate refills the finisher table from RaceManager while racers are still arriving.
 */
#include "career/LevelComplete.hpp"

#include <fmt/format.h>

#include <string>

#include "ads/AdManager.hpp"
#include "career/Counters.hpp"
#include "career/GameEnum.hpp"
#include "career/Store.hpp"
#include "menu/AudioClipManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/tween/Tween.hpp"
#include "race/BikerDetails.hpp"
#include "race/GameManager.hpp"
#include "race/LevelCompleteTrigger.hpp"
#include "race/RaceManager.hpp"
#include "ui/TableText.hpp"

namespace game {

namespace {

int TotalCoins() { return engine::Prefs::GetInt(GameEnum::totalCoins); }

std::string RowCaption(std::size_t place, const std::string& name) { return fmt::format("{} . {}", place + 1, name); }

engine::GameObject* RowOf(const engine::Ref<engine::Text>& label) {
  engine::Text* text = label.get();
  return text ? text->gameObject()->parentObject() : nullptr;
}

}  // namespace

void LevelComplete::SetShown(const engine::Ref<engine::Text>& label, bool shown) {
  if (label) label->gameObject()->SetActive(shown);
}

// ---------------------------------------------------------------- opening

void LevelComplete::Awake() { instance = this; }

// Keeps the name that FillFinisherTable matches against the finishers. Without a bike or its
// BikerDetails the name stays as it was, and no row is tinted unless a finisher carries that same
// name.
void LevelComplete::Start() {
  if (GameManager* gm = GameManager::_instance.get())
    if (engine::GameObject* bike = gm->currentPlayerBike.get())
      if (auto* details = bike->GetComponentInChildren<BikerDetails>(true)) myPlayerName = details->name;
  _instance = this;
}

void LevelComplete::OnEnable() {
  for (auto& label : rankNames)
    if (engine::GameObject* row = RowOf(label)) row->SetActive(false);
  // Must be read before CheckPlayerRank, because GiveRewards sets this key to 0. The copy in
  // levelCoins stays for DoubleScore, and enabling the page again without new pick-ups reads 0 and
  // pays nothing more.
  levelCoins = engine::Prefs::GetInt("Mycoins");
  isLevelComplete = true;
  if (levelRewardTxt) levelRewardTxt->text = std::to_string(levelCoins);
  CheckPlayerRank();
}

void LevelComplete::CheckPlayerRank() {
  GameManager* gm = GameManager::_instance.get();
  if (!gm) return;
  const int myRank = LevelCompleteTrigger::_instance ? LevelCompleteTrigger::_instance->myRank : 0;

  int neededPlace = 0;
  // Two-racer races keep this value, so a lost one still earns the full count. The larger races
  // divide by 3 in whole coins: with 100 collected, a missed place pays 33.
  int missedReward = levelCoins;
  const char* hint = "";
  const char* hintKey = "";
  switch (gm->PlayVs) {
    case playVs::twoPlayers:
      neededPlace = 1;
      hint = kHintTwoPlayers;
      hintKey = "hint_two_players";
      break;
    case playVs::fourPlayers:
      neededPlace = 2;
      missedReward = levelCoins / 3;
      hint = kHintFourPlayers;
      hintKey = "hint_four_players";
      break;
    case playVs::sixPlayers: {
      const std::size_t finishers = RaceManager::_instance ? RaceManager::_instance->rank.size() : 0;
      engine::Log::Info("Rank Count :{0}", finishers);
      neededPlace = 3;
      missedReward = levelCoins / 3;
      hint = kHintSixPlayers;
      hintKey = "hint_six_players";
      break;
    }
    default:
      return;  // a race alone is neither paid nor counted
  }

  UpdateLevelsUnlock();
  // Without a trigger myRank is 0, and the lower bound keeps that from passing as a win. In a
  // four-racer race rank 2 qualifies and rank 3 takes the other branch.
  const bool qualified = myRank >= 1 && myRank <= neededPlace;
  if (qualified) {
    if (completeHelpTxt) completeHelpTxt->gameObject()->SetActive(false);
    GiveRewards(levelCoins);
    if (AdManager* ads = AdManager::_instance.get()) ads->RunActions(PageType::LC, gm->levelNumber, levelCoins);
  } else {
    ShowTableText(completeHelpTxt.get(), hintFollower_, hintKey, hint);
    ShowTableText(continueBtnTxt.get(), continueFollower_, "retry", "RETRY");
    GiveRewards(missedReward);
    if (AdManager* ads = AdManager::_instance.get()) ads->RunActions(PageType::LF, gm->levelNumber, 0);
  }
  if (gm->PlayVs == playVs::twoPlayers) {
    for (auto& label : Playername) SetShown(label, qualified);
    for (auto& label : Otherbikename) SetShown(label, !qualified);
  }
}

void LevelComplete::UpdateLevelsUnlock() {
  GameManager* gm = GameManager::_instance.get();
  if (!gm) return;
  std::string_view key;
  switch (gm->PlayVs) {
    case playVs::twoPlayers:
      key = GameEnum::levelUnlocked_twoPlayers;
      break;
    case playVs::fourPlayers:
      key = GameEnum::levelUnlocked_fourPlayers;
      break;
    case playVs::sixPlayers:
      key = GameEnum::levelUnlocked_sixPlayers;
      break;
    default:
      return;
  }
  // An absent key counts as one unlocked level. With 4 stored, racing level 4 writes 5; a second
  // call then finds 4 below 5 and writes nothing, as does a replay of level 2.
  const int unlocked = engine::Prefs::GetInt(key, 1);
  // Unlocks the level after the one just raced. (Raising the stored count by one instead would unlock two
  // levels when a race beyond the unlocked ones calls this twice, from the finish line and from the page.)
  if (gm->levelNumber >= unlocked) engine::Prefs::SetInt(key, SaturatingAdd(gm->levelNumber, 1));
}

// ---------------------------------------------------------------- coins

void LevelComplete::GiveRewards(int reward) {
  engine::Prefs::SetInt(GameEnum::totalCoins, SaturatingAdd(TotalCoins(), reward));
  UpdateCoinText(reward);
  // The race's pick-ups are paid now; left standing they would be paid again by every later race.
  engine::Prefs::SetInt("Mycoins", 0);
}

// Runs after the wallet write in GiveRewards, so the total read back here already includes the
// reward. For a reward of 50, twox becomes 100 for Two_X to display, while onex stays 50, the half
// still owed once the first 50 is paid.
void LevelComplete::UpdateCoinText(int coins) {
  if (totalCoinsText) totalCoinsText->text = std::to_string(TotalCoins());
  twox = SaturatingAdd(coins, coins);
  onex = coins;
  if (levelRewardTxt) levelRewardTxt->text = std::to_string(coins);
}

void LevelComplete::Update() {
  if (totalCoinsText) totalCoinsText->text = std::to_string(TotalCoins());
}

void LevelComplete::Two_X() {
  if (levelRewardTxt)
    levelRewardTxt->text = std::to_string(twox);
  else
    engine::Log::Error("levelRewardTxt is null!");
  if (Two_x)
    Two_x->interactable = false;
  else
    engine::Log::Error("Two_x Button is null!");
  if (totalCoinsText)
    engine::Prefs::SetInt(GameEnum::totalCoins, SaturatingAdd(TotalCoins(), onex));
  else
    engine::Log::Error("totalCoinsText is null!");
}

void LevelComplete::DoubleScore() {
  AdManager* ads = AdManager::_instance.get();
  if (!ads) return;
  // The ad ends later, perhaps after the page is gone, so the callback holds a reference it can
  // test instead of a bare this. It pays from levelCoins because GiveRewards clears the stored
  // race count.
  engine::Ref<LevelComplete> page = this;
  ads->ShowRewardVideoWithCallback([page](bool rewarded) {
    if (rewarded && page) Store::AddCoins(page->levelCoins);
  });
}

void LevelComplete::WatchVideoButtonClick() {
  engine::Log::Info("WatchVideo200");
  AdManager* ads = AdManager::_instance.get();
  if (!ads) return;
  ads->ShowRewardVideoWithCallback([](bool rewarded) {
    if (rewarded) Store::AddCoins(1000);
  });
}

// ---------------------------------------------------------------- leaving

void LevelComplete::ContinueBtnClick() {
  if (AudioClipManager* sounds = AudioClipManager::Instance()) sounds->Play(InGameSounds::Button);
  if (completePannel) completePannel->SetActive(false);
  int level = 0;
  if (GameManager* gm = GameManager::_instance.get()) {
    if (gm->Gplaysound.size() > 2 && gm->Gplaysound[2]) gm->Gplaysound[2]->gameObject()->SetActive(false);
    if (gm->loading) gm->loading->SetActive(true);
    level = gm->levelNumber;
  }
  engine::Log::Info("level_number{0}", level);
  engine::SceneManager::LoadScene("InGame");
}

void LevelComplete::LoadMainMenu() { engine::SceneManager::LoadScene("MainMenu"); }

// ---------------------------------------------------------------- finisher table

void LevelComplete::TweenInNames() {
  // Slides the rows to local x 0 over one second, staggered by 0.01 s: row 0 waits 0.01 s, row 5
  // waits 0.06 s. A missing row is skipped but keeps its slot in the timing.
  for (std::size_t i = 0; i < rankNames.size(); ++i) {
    engine::GameObject* row = RowOf(rankNames[i]);
    if (!row) continue;
    engine::Tween::MoveTo(*row, engine::Axes::X(0),
                          engine::TweenParams{}
                              .Duration(1)
                              .Delay(0.01f * static_cast<float>(i + 1))
                              .Easing(engine::EaseType::easeInBack)
                              .Local());
  }
}

void LevelComplete::LateUpdate() { FillFinisherTable(); }

void LevelComplete::FillFinisherTable() {
  RaceManager* race = RaceManager::_instance.get();
  if (!race || !race->isRaceEnd) return;
  const int crossed = LevelCompleteTrigger::_instance ? LevelCompleteTrigger::_instance->triggeredCount : 0;
  // The limit is one more than allRacers holds: with 3 entries there, the table is refilled every
  // frame until triggeredCount reaches 4, and its last contents then stay.
  if (crossed >= static_cast<int>(race->allRacers.size()) + 1) return;

  const std::size_t finishers = race->rank.size();
  for (std::size_t i = 0; i < finishers; ++i) {
    for (std::size_t k = 0; k < finishers && k < rankNames.size(); ++k)
      if (engine::GameObject* row = RowOf(rankNames[k])) row->SetActive(true);
    if (i >= rankNames.size()) break;  // more finishers than rows: the table shows the first ones
    const std::string caption = RowCaption(i, race->rank[i]);
    if (rankNames[i]) rankNames[i]->text = caption;
    // Times are checked apart from names, so a finisher without a recorded time or a time label
    // still gets a named row. A time of 61.237 is written as "61.24 S".
    if (i < timeDetails.size() && timeDetails[i] && i < race->racersTimeOfComplete.size())
      timeDetails[i]->text = fmt::format("{:.2f} S", race->racersTimeOfComplete[i]);
    // Both captions carry the same place number, so this compares names alone; finishers sharing
    // the player's name are all tinted.
    if (caption == RowCaption(i, myPlayerName))
      if (engine::Image* background = RowBackground(i)) background->color = kMyRowTint;
  }
}

// Needs a place below rankNames.size(), which the caller's break ensures. The list grows before
// the reference is taken, because resizing can move the entries.
engine::Image* LevelComplete::RowBackground(std::size_t place) {
  if (rowBackgrounds_.size() < rankNames.size()) rowBackgrounds_.resize(rankNames.size());
  KeptBackground& kept = rowBackgrounds_[place];
  // Looks the image up again when another label took this place or the kept image is gone. A row
  // without an image gives null, which the caller skips.
  if (kept.label != rankNames[place] || !kept.image) {
    kept.label = rankNames[place];
    engine::GameObject* row = RowOf(rankNames[place]);
    kept.image = row ? row->GetComponent<engine::Image>() : nullptr;
  }
  return kept.image.get();
}

}  // namespace game
