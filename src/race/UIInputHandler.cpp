/*
 * Carries out interface buttons by name. StringName takes the press: it stores the name, schedules
 * ButtonClick and plays the click sound, and after the delay ButtonClick compares the stored name
 * with the ones it knows and calls the page, garage, settings, ad or scene code. The two halves
 * share only buttonName, so the action depends on what is stored when the delay ends. Page and
 * garage actions do nothing when their object is absent.
 */
#include "race/UIInputHandler.hpp"

#include "ads/AdManager.hpp"
#include "career/Store.hpp"
#include "career/Upgrade.hpp"
#include "menu/AudioClipManager.hpp"
#include "menu/PageHandler.hpp"
#include "menu/SettingsHCT.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "race/GameManager.hpp"

namespace game {

UIInputHandler::UIInputHandler() {
  // Invoke finds the method by this name, so it must stay the same as in StringName.
  RegisterInvokable("ButtonClick", [this] { ButtonClick(); });
}

void UIInputHandler::StringName(const std::string& name) {
  // There is one name and no queue: pressing "Play" and, 0.2 s later, "Store" leaves only "Store"
  // for ButtonClick to read.
  buttonName = name;
  Invoke("ButtonClick", kClickDelay);
  // The selection is read at the press, as it may have changed by the time the action runs.
  // Without an event system the earlier selection stays.
  if (engine::EventSystem* events = engine::EventSystem::current())
    selectedObject = events->currentSelectedGameObject();
  if (AudioClipManager* sounds = AudioClipManager::Instance()) sounds->Play(1);
}

// The menu rows act on the menu scene's page switcher and garage, each only while it is there.
void UIInputHandler::ButtonClick() {
  // Names are compared exactly, including upper and lower case; an unknown name matches no branch
  // and does nothing.
  const std::string& name = buttonName;
  using engine::Log;
  PageHandler* pages = PageHandler::_instance.get();
  Upgrade* garage = Upgrade::_instance.get();
  if (name == "Play") {
    Log::Info("Play");
    // Play leads to the garage first; "CarSelect" goes on from there to the level selection, and
    // "BackBtn" returns from the levels to the garage.
    if (pages) pages->Open_Upgrade();
  } else if (name == "PreviousCar") {
    Log::Info("PreviousClick");
    if (garage) garage->PreviousClick();
  } else if (name == "NextCar") {
    if (garage) garage->NextClick();
  } else if (name == "CarBuy") {
    // Buys whichever bike the garage's shared index points at when the delay ends.
    if (garage) garage->BuyClick(Upgrade::carIndex);
  } else if (name == "CarSelect") {
    if (pages) pages->Open_LevelSelection();
  } else if (name == "Store") {
    if (pages) pages->Open_Store();
  } else if (name == "StoreClose") {
    if (pages) pages->Close_Store();
  } else if (name == "SettingsOpen") {
    if (pages) pages->Open_Settings();
  } else if (name == "SettingsClose") {
    Log::Info("settings Close::");
    if (pages) pages->Close_Settings();
  } else if (name == "Back") {
    Log::Info("Back");
    if (pages) pages->Open_Menu();
  } else if (name == "BackBtn") {
    Log::Info("levelselectionBack");
    if (pages) pages->Open_Upgrade();
  } else if (name == "Sound") {
    Log::Info("Sound__");
    if (SettingsHCT* settings = SettingsHCT::_instance.get()) settings->CheckSound();
  } else if (name == "Share") {
    Log::Info("Share");
    if (AdManager* ads = AdManager::_instance.get()) ads->FacebookShare(0);
  } else if (name == "WatchVideo200") {
    // Today's policy shows no video and never calls back, so no coins are added.
    Log::Info("WatchVideo200");
    if (AdManager* ads = AdManager::_instance.get())
      ads->ShowRewardVideoWithCallback([](bool rewarded) {
        if (rewarded) Store::AddCoins(1000);
      });
  } else if (name == "Home") {
    Log::Info("Home");
    GameManager* gm = GameManager::_instance.get();
    // The loading screen goes up before the scene change is requested. Without a game manager or a
    // loading object the menu is still loaded.
    if (gm && gm->loading) gm->loading->SetActive(true);
    engine::SceneManager::LoadScene("MainMenu");
  } else if (name == "MoreGames") {
    engine::Application::OpenURL(moreGamesUrl);
  } else if (name == "Privacy") {
    engine::Application::OpenURL(privacyUrl);
  } else if (name == "Achievement") {
    Log::Info("Achievement");
  } else if (name == "FreeGift") {
    Log::Info("Free Gift");
  } else if (name == "Rate") {
    Log::Info("Rate__");
  } else if (name == "LeaderBoard") {
    Log::Info("LeaderBoard");
  } else if (name == "PromoCode") {
    Log::Info("Promo Code__");
  } else if (name == "LevelFail") {
    Log::Info("LF");
  } else if (name == "GShare") {
    Log::Info("FShare");
  } else if (name == "LevelComplete") {
    Log::Info("LC");
  }
}

}  // namespace game
