#include "race/UIInputHandler.hpp"

#include "menu/AudioClipManager.hpp"
#include "menu/SettingsHCT.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "race/GameManager.hpp"

namespace game {

UIInputHandler::UIInputHandler() {
  RegisterInvokable("ButtonClick", [this] { ButtonClick(); });
}

void UIInputHandler::StringName(const std::string& name) {
  buttonName = name;
  Invoke("ButtonClick", kClickDelay);
  if (engine::EventSystem* events = engine::EventSystem::current())
    selectedObject = events->currentSelectedGameObject();
  if (AudioClipManager* sounds = AudioClipManager::Instance()) sounds->Play(1);
}

// The menu's page handler, the garage's buttons, the coin store and the share and rewarded-video calls of the
// advertisement policy belong to the menu scene's pages; until those pages exist their rows only log.
void UIInputHandler::ButtonClick() {
  const std::string& name = buttonName;
  using engine::Log;
  if (name == "Play") {
    Log::Info("Play");
  } else if (name == "PreviousCar") {
    Log::Info("PreviousClick");
  } else if (name == "NextCar" || name == "CarBuy" || name == "CarSelect" || name == "Store" || name == "StoreClose" ||
             name == "SettingsOpen") {
    // Page handler, garage and store rows: nothing to log.
  } else if (name == "SettingsClose") {
    Log::Info("settings Close::");
  } else if (name == "Back") {
    Log::Info("Back");
  } else if (name == "BackBtn") {
    Log::Info("levelselectionBack");
  } else if (name == "Sound") {
    Log::Info("Sound__");
    if (SettingsHCT* settings = SettingsHCT::_instance.get()) settings->CheckSound();
  } else if (name == "Share") {
    Log::Info("Share");
  } else if (name == "WatchVideo200") {
    // The policy shows no video and never calls back, so no coins are added.
    Log::Info("WatchVideo200");
  } else if (name == "Home") {
    Log::Info("Home");
    GameManager* gm = GameManager::_instance.get();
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
