/*
 * Builds the front page of the menu: rider card, wallet, title and the buttons leading to play,
 * settings, free coins, the spin and rating. The builder adds a Menu component to the page root
 * first, then stores the widgets it makes in that component's fields, so Menu can update them
 * later. Clicks travel back either to that Menu through a Ref or to the shared PageHandler
 * instance, both looked up at the moment of the click. The finished page is handed over hidden.
 */
#include "art/RiderIconArt.hpp"
#include "art/ui/Pulse.hpp"
#include "menu/AudioClipManager.hpp"
#include "menu/Menu.hpp"
#include "menu/PageHandler.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/menu/MenuPages.hpp"

namespace game {

using namespace kit;

namespace {

// Turns a Menu method into a click handler. The Ref is tested on each click, so once it yields
// null the button does nothing instead of calling into a missing Menu.
std::function<void()> OnMenu(Menu& menu, void (Menu::*operation)()) {
  engine::Ref<Menu> target = &menu;
  return [target, operation] {
    if (Menu* m = target.get()) (m->*operation)();
  };
}

}  // namespace

// Returns the page root and also sets `page` to its Menu, before any widget exists.
engine::GameObject& BuildMainMenuPage(engine::GameObject& canvasRoot, Menu*& page) {
  engine::GameObject& object = Box(canvasRoot, "menuPage", Place::Fill());
  Menu& menu = *object.AddComponent<Menu>();
  page = &menu;

  // The rider: portrait and name, top left.
  engine::GameObject& rider = Panel(object, "Profile", Place::At({0, 1}, {520, 170}, {kSafeMargin, -kSafeMargin}),
                                    PanelStyle{.title = "", .popIn = false});
  menu.player = &ImageBox(rider, "Avatar", Place::At({0, 0.5f}, {140, 140}, {16, 0}), engine::Color::white());
  menu.player->preserveAspect = true;
  // The player's own portrait comes first: it is the one shown before a profile is chosen.
  for (int i = 0; i < RiderIconArt::Count(); ++i)
    menu.playerimage.push_back(RiderIconArt::Get((RiderIconArt::kPlayer + i) % RiderIconArt::Count()));
  // front() needs at least one picture, so Count() must not be zero. The loop wraps round: with 6
  // pictures and kPlayer at 2 the order is 2, 3, 4, 5, 0, 1. The lobby builds its avatar list with
  // the same formula starting from 1, so change both together or the avatar numbers stop matching.
  menu.player->sprite = menu.playerimage.front();
  Localize(Label(rider, "Caption", "RIDER", Place::At({0, 1}, {320, 50}, {176, -24}),
                 TextLook{.size = 34, .color = palette::kGold, .align = engine::TextAnchor::MiddleLeft}),
           "rider");
  menu.playername =
      &Label(rider, "PlayerName", "", Place::At({0, 0}, {320, 80}, {176, 22}),
             TextLook{.font = engine::FontFace::Body, .size = 46, .align = engine::TextAnchor::MiddleLeft});

  // The wallet and the way to more coins, top right.
  menu.totalCoinsText = &CoinCounter(object, "TotalCoins", Place::At({1, 1}, {360, 110}, {-kSafeMargin, -58}));
  StoreButton(object);
  Localize(Button(
               object, "FreeCoinsOpen", "FREE COINS", ButtonStyle::Primary,
               Place::At({1, 1}, {360, 120}, {-kSafeMargin, -190}), MenuSounds::Button,
               [target = engine::Ref<Menu>(&menu)] {
                 // freeCoinsStore is not set in this builder, so it is read on the click; while it
                 // is null the tap has no effect.
                 if (Menu* m = target.get())
                   if (m->freeCoinsStore) m->freeCoinsStore->SetActive(true);
               },
               IconKind::Video),
           "free_coins");

  menu.title = &Title(object, "Title", "DIRTLINE", Place::Centre({1100, 220}, {0, 230}), 190);
  engine::Button& play =
      Localize(Button(object, "Play", "PLAY", ButtonStyle::Primary, Place::Centre({560, 180}, {0, -290}),
                      MenuSounds::Button, OnMenu(menu, &Menu::PlayClick), IconKind::Play),
               "play");
  play.gameObject()->AddComponent<Pulse>()->scale = 1.06f;

  // Settings and rating in the bottom corners, clear of the banner the menu shows along the bottom edge.
  Localize(Button(object, "SettingsOpen", "SETTINGS", ButtonStyle::Secondary,
                  Place::At({0, 0}, {360, 130}, {kSafeMargin, kBannerRoom}), MenuSounds::Button,
                  OnPages(&PageHandler::Open_Settings)),
           "settings");
  // Sits 160 above the settings button, which is 130 tall, leaving a gap of 30.
  Localize(Button(
               object, "SpinOpen", "LUCKY SPIN", ButtonStyle::Primary,
               Place::At({0, 0}, {360, 130}, {kSafeMargin, kBannerRoom + 160}), MenuSounds::Button,
               [] {
                 if (PageHandler* pages = PageHandler::_instance.get())
                   if (pages->spinner) pages->spinner->SetActive(true);
               },
               IconKind::Star),
           "lucky_spin");
  Localize(Button(object, "Rate", "RATE US", ButtonStyle::Secondary,
                  Place::At({1, 0}, {360, 130}, {-kSafeMargin, kBannerRoom}), MenuSounds::Button,
                  OnMenu(menu, &Menu::RateUs), IconKind::Star),
           "rate_us");

  object.SetActive(false);
  return object;
}

}  // namespace game
