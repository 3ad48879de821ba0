/*
 * Fills the main menu from saved preferences and handles its buttons. Awake caches the instance,
 * chooses whether the avatar page shows and loads the profile, while OnEnable refreshes the coins
 * and reports this page to PageHandler. Singletons and scene references are tested before use, so
 * the page still works when one is absent.
 */
#include "menu/Menu.hpp"

#include "ads/AdManager.hpp"
#include "ads/AdsManager.hpp"
#include "career/GameEnum.hpp"
#include "menu/AudioClipManager.hpp"
#include "menu/PageHandler.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/tween/Tween.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "race/GameManager.hpp"

namespace game {

Menu::Menu() {
  // Invoke finds its target by this string, so the name here must match the one passed in Awake.
  RegisterInvokable("TweenBikes", [this] { TweenBikes(); });
}

void Menu::Awake() {
  _instance = this;
  // Only the key's presence counts, not its value: without "entername" the avatar page opens.
  if (!engine::Prefs::HasKey("entername")) {
    if (avatarSelectionPage) avatarSelectionPage->SetActive(true);
  } else {
    if (avatarSelectionPage) avatarSelectionPage->SetActive(false);
    engine::Log::Info(" Not showing asp");
  }
  Invoke("TweenBikes", 1.0f);
  GetProfile();
}

void Menu::OnEnable() {
  // This runs as the page becomes active, so PageHandler must have set its _instance before it
  // shows the menu.
  if (PageHandler* pages = PageHandler::_instance.get()) pages->pageType = PageHandler::pageTypeEnum::menu;
  UpdateCoinText();
  if (AdManager* policy = AdManager::_instance.get()) policy->RunActions(PageType::Menu, 1, 0);
}

void Menu::Start() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
  GameManager::cameFromMenu = true;
  engine::Log::Info("Came From menu???{0}", GameManager::cameFromMenu ? "True" : "False");
}

void Menu::TweenBikes() {
  // Empty references are skipped. With the current constants a bike moves 3 units along Y in 2
  // seconds, then back in another 2.
  for (const auto& bike : bikes)
    if (engine::GameObject* object = bike.get())
      engine::Tween::MoveBy(*object, engine::Axes::Y(kBikeRise),
                            engine::TweenParams{}
                                .Duration(kBikeRiseSeconds)
                                .Easing(engine::EaseType::linear)
                                .Loop(engine::LoopType::pingPong));
}

void Menu::GetProfile() {
  const int index = engine::Prefs::GetInt("playerimage");
  if (player) {
    // With four pictures, 0 to 3 are accepted, while -1 or 4 logs the warning and keeps the
    // current sprite.
    if (index >= 0 && index < static_cast<int>(playerimage.size()))
      player->sprite = playerimage[static_cast<std::size_t>(index)];
    else
      engine::Log::Warning("No avatar picture {0} of {1}; the avatar stays as it is", index, playerimage.size());
  }
  if (playername) playername->text = engine::Prefs::GetString("playername");
}

void Menu::UpdateCoinText() {
  if (totalCoinsText) totalCoinsText->text = std::to_string(engine::Prefs::GetInt(GameEnum::totalCoins));
}

void Menu::PlayClick() {
  if (AudioClipManager* sounds = AudioClipManager::Instance()) sounds->Play(MenuSounds::Button);
  // The click sounds at once; the garage opens 0.1 seconds later from the routine.
  StartRoutine(PlayClickRoutine());
}

engine::Routine Menu::PlayClickRoutine() {
  co_await engine::WaitRealtime(0.1f);
  // Opening the garage hides this page and so ends the routine: the event goes first.
  engine::Analytics::LogEvent("Start_btn_click");
  if (PageHandler* pages = PageHandler::_instance.get()) pages->Open_Upgrade();
}

void Menu::play_ad() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

void Menu::SpinCross_RC_AD() { play_ad(); }

void Menu::RateUs() { engine::Application::OpenURL(storeListingUrl); }

}  // namespace game
