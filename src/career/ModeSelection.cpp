/*
 * Records the race size, opens level selection and, for some sizes, asks for an interstitial. The
 * three size buttons share this path through Choose and differ in the analytics event they log
 * afterwards. WaitLoading reaches the same page behind a timed overlay and leaves the size alone.
 */
#include "career/ModeSelection.hpp"

#include "ads/AdsManager.hpp"
#include "menu/AudioClipManager.hpp"
#include "menu/PageHandler.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "platform/services/remoteconfig/RemoteConfig.hpp"

namespace game {

namespace {

void OpenLevelSelection() {
  if (PageHandler* pages = PageHandler::_instance.get()) pages->Open_LevelSelection();
}

}  // namespace

void ModeSelection::Start() { engine::Prefs::SetInt("EThing", 1); }

void ModeSelection::Choose(NoOfRacers size) {
  // Set before the page opens, because LevelSelection takes its unlock key from noOfRacers when
  // enabled; a later write would draw the badges of the size chosen before.
  noOfRacers = size;
  if (AudioClipManager* sounds = AudioClipManager::Instance()) sounds->Play(1);
  OpenLevelSelection();
  // Six racers is the one size without an interstitial on the way in.
  if (size != NoOfRacers::six && engine::RemoteConfig::GetBool("Select_mode_ad_dirt_qv"))
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

void ModeSelection::TwoPlayers() {
  Choose(NoOfRacers::two);
  engine::Analytics::LogEvent("Two_Players");
}

void ModeSelection::FourPlayers() {
  Choose(NoOfRacers::four);
  engine::Analytics::LogEvent("Mode Selection", "Home", "Four Players");
}

void ModeSelection::SixPlayers() {
  Choose(NoOfRacers::six);
  engine::Analytics::LogEvent("Mode Selection", "Home", "Six Players");
}

void ModeSelection::WaitLoading() { StartRoutine(WaitLoadingRoutine()); }

// Keeps the overlay up for 5 seconds and removes it before the page opens, so the two don't
// overlap.
engine::Routine ModeSelection::WaitLoadingRoutine() {
  if (bannerLoading) bannerLoading->SetActive(true);
  co_await engine::WaitRealtime(5);
  if (bannerLoading) bannerLoading->SetActive(false);
  OpenLevelSelection();
}

}  // namespace game
