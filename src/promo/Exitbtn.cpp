/*
 * Opens and closes the exit panel and ties its advertisement to a remote switch. Start schedules
 * one early reading that shows or hides the notice text, while exitopen reads the switch itself
 * before asking for the interstitial.
 */
#include "promo/Exitbtn.hpp"

#include <exception>

#include "ads/AdsManager.hpp"
#include "platform/engine/Log.hpp"
#include "platform/services/remoteconfig/RemoteConfig.hpp"

namespace game {

namespace {

constexpr const char* kExitAdSwitch = "Exit_inter_ad_active_dirt_qv";

}  // namespace

Exitbtn::Exitbtn() {
  // Invoke finds its target by this name, so the string must match the one in Start.
  RegisterInvokable("ReadSwitch", [this] { ReadSwitch(); });
}

void Exitbtn::Start() { Invoke("ReadSwitch", kSwitchReadDelay); }

void Exitbtn::ReadSwitch() {
  try {
    const bool adShown = engine::RemoteConfig::GetBool(kExitAdSwitch);
    if (engine::GameObject* text = adtext.get()) text->SetActive(adShown);
  } catch (const std::exception& e) {
    // A failed reading leaves the notice text in the state it already had.
    engine::Log::Warning("Exitbtn: {} unreadable: {}", kExitAdSwitch, e.what());
  }
}

void Exitbtn::exitopen() {
  if (engine::GameObject* panel = exitPannel.get()) panel->SetActive(true);
  // The panel is already up here, so it opens whether or not an advertisement follows.
  if (engine::RemoteConfig::GetBool(kExitAdSwitch))
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

void Exitbtn::exitclose() {
  if (engine::GameObject* panel = exitPannel.get()) panel->SetActive(false);
}

void Exitbtn::ShowBanner() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
}

}  // namespace game
