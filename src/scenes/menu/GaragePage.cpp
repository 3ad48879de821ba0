/*
 * Builds the garage page around the Upgrade component, which gets the bike catalogue, the objects
 * of the 3D stage and pointers to the page's widgets. Texts and bars start empty or at a
 * placeholder level, and the browse, select, buy and share buttons lead back into Upgrade. Widgets
 * for special states, such as the coin notice and the loading cover, are built hidden. The page
 * itself is hidden at the end, so opening it is left to the caller's side.
 */
#include <fmt/format.h>

#include <cmath>
#include <string>

#include "career/Upgrade.hpp"
#include "career/UpgradeHandHelp.hpp"
#include "menu/AudioClipManager.hpp"
#include "menu/PageHandler.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "scenes/BikeCatalog.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/menu/MenuPages.hpp"

namespace game {

using namespace kit;

namespace {

// Shared by the panel, its rows and the things placed left of it, so a new width moves the next
// button and the hint hand too.
constexpr float kPanelWidth = 640;
// The bike stands left of the stats panel; the buttons under it share its middle.
constexpr float kBikeMiddle = -230;
constexpr float kStartFill = 0.45f;  // bars of the first bike; each bike further on adds a step

// Turns a parameterless Upgrade method into a click handler. The Ref is checked at each click, so
// a handler that outlives the garage does nothing.
std::function<void()> OnGarage(Upgrade& garage, void (Upgrade::*operation)()) {
  engine::Ref<Upgrade> target = &garage;
  return [target, operation] {
    if (Upgrade* g = target.get()) (g->*operation)();
  };
}

// The catalogue's bikes, in the garage's words: names, prices and figures per bike.
void FillCatalogue(Upgrade& garage) {
  // Each bike adds one entry to each of the six lists, in catalogue order, so a bike's figures are
  // found by its position. Keep the pushes together: leaving one out for some bike would shift the
  // later entries of that list.
  const BikeCatalog catalog = BikeCatalog::Load();
  garage.vehicleName.clear();
  garage.vehiclePower.clear();
  for (const BikeSpec& bike : catalog.playerBikes) {
    garage.vehicleCostArray.push_back(bike.price);
    garage.vehicleName.push_back(Upper(bike.name));
    // The figures are display strings made by scaling the riding values and rounding to whole
    // numbers. A speed of 1400 reads "100 HP" and a BoostSpeed of 1255 reads "126 KM/H", since
    // lround takes halves away from zero.
    garage.vehiclePower.push_back(fmt::format("{} HP", std::lround(bike.speed / 14.0f)));
    garage.vehicleSpeed.push_back(fmt::format("{} KM/H", std::lround(bike.BoostSpeed / 10.0f)));
    // A bike has two wheels, so a chassis of 90 with wheels of 8.5 each reads "107 KG".
    garage.vehicleWeight.push_back(fmt::format("{} KG", std::lround(bike.chassisMass + 2 * bike.wheelMass)));
    garage.vehicleGrip.push_back(fmt::format("{:.2f}", bike.tyreFriction));
  }
}

// Makes a fixed caption on the left and an empty value on the right, and returns the value for
// Upgrade to fill. Their widths, 260 and 300, exactly use the 560 units between the 40-unit side
// margins.
engine::Text& FigureRow(engine::GameObject& panel, const char* name, const char* caption, const char* key, float y) {
  Localize(Label(panel, std::string(name) + "Caption", caption, Place::At({0, 1}, {260, 56}, {40, y}),
                 TextLook{.size = 36, .color = palette::kSoftText, .align = engine::TextAnchor::MiddleLeft}),
           key);
  return Label(panel, name, "", Place::At({1, 1}, {300, 56}, {-40, y}),
               TextLook{.size = 40, .align = engine::TextAnchor::MiddleRight});
}

// Puts a caption over a track and returns the coloured fill. The track starts 48 below the
// caption's top and is 28 high, so one bar needs 76 units; the callers space them 90 apart.
engine::Image& StatBar(engine::GameObject& panel, const char* name, const char* caption, const char* key, float y) {
  Localize(Label(panel, std::string(name) + "Caption", caption, Place::At({0, 1}, {kPanelWidth - 80, 44}, {40, y}),
                 TextLook{.size = 30, .color = palette::kSoftText, .align = engine::TextAnchor::MiddleLeft}),
           key);
  engine::GameObject& track =
      Box(panel, std::string(name) + "Track", Place::At({0, 1}, {kPanelWidth - 80, 28}, {40, y - 48}));
  ImageBox(track, "Rail", Place::Fill(), engine::Color{1, 1, 1, 0.15f}, 14);
  // Created after the rail so that it is drawn over it. As a Filled image it shows a share of its
  // width set by fillAmount: 0.45 of 560 is 252 units.
  engine::Image& fill = ImageBox(track, name, Place::Fill(), palette::kOrange, 14);
  fill.type = engine::ImageType::Filled;
  fill.fillAmount = kStartFill;
  return fill;
}

}  // namespace

// Adds the component first and fills its fields as the widgets are made. The bikes, their parent
// and the camera come from the stage and are merely linked here.
engine::GameObject& BuildGaragePage(engine::GameObject& canvasRoot, const GarageStage& stage, Upgrade*& page) {
  engine::GameObject& object = Box(canvasRoot, "upgradePage", Place::Fill());
  Upgrade& garage = *object.AddComponent<Upgrade>();
  page = &garage;
  FillCatalogue(garage);
  garage.myCar = stage.myCar;
  garage.bikesParent = stage.bikesParent;
  garage.myCars = stage.bikes;
  garage.mainCam = stage.camera;

  // Top bar: back, title, wallet and store.
  Button(object, "Back", "", ButtonStyle::Icon, Place::At({0, 1}, {130, 130}, {kSafeMargin, -kSafeMargin}),
         MenuSounds::Button, OnPages(&PageHandler::Open_Menu), IconKind::ArrowLeft);
  Localize(Title(object, "Title", "GARAGE", Place::At({0.5f, 1}, {700, 130}, {kBikeMiddle, -kSafeMargin}), 100),
           "garage");
  garage.totalCoinsText = &CoinCounter(object, "TotalCoins", Place::At({1, 1}, {360, 110}, {-kSafeMargin, -58}));
  StoreButton(object);

  // The bike's figures and bars on the right.
  engine::GameObject& panel = Panel(object, "Details", Place::At({1, 0.5f}, {kPanelWidth, 700}, {-kSafeMargin, -40}),
                                    PanelStyle{.title = "", .popIn = false});
  garage.vehicleNameTxt = &Label(panel, "VehicleName", "", Place::At({0.5f, 1}, {kPanelWidth - 60, 100}, {0, -30}),
                                 TextLook{.size = 64, .color = palette::kGold, .shadow = true});
  garage.truckPowerTxt = &FigureRow(panel, "Power", "POWER", "stat_power", -150);
  // The field names differ from the rows they hold: truckTorqueTxt is the top speed value and
  // truckChassisTxt, two rows on, is the grip value.
  garage.truckTorqueTxt = &FigureRow(panel, "TopSpeed", "TOP SPEED", "stat_top_speed", -215);
  garage.truckWeightTxt = &FigureRow(panel, "Weight", "WEIGHT", "stat_weight", -280);
  garage.truckChassisTxt = &FigureRow(panel, "Grip", "GRIP", "stat_grip", -345);
  garage.bikePerformance = &StatBar(panel, "Performance", "PERFORMANCE", "stat_performance", -420);
  garage.bikeSpeed = &StatBar(panel, "Speed", "SPEED", "stat_speed", -510);
  garage.bikeAcceleration = &StatBar(panel, "Acceleration", "ACCELERATION", "stat_acceleration", -600);

  // Browsing either side of the bike.
  garage.previousBtn =
      Button(object, "PreviousCar", "", ButtonStyle::Icon, Place::At({0, 0.5f}, {130, 130}, {kSafeMargin, 40}),
             MenuSounds::Button, OnGarage(garage, &Upgrade::PreviousClick), IconKind::ArrowLeft)
          .gameObject();
  // Placed 40 units left of the details panel, counted from the right edge, to keep clear of it on
  // any screen width.
  engine::Button& next = Button(object, "NextCar", "", ButtonStyle::Icon,
                                Place::At({1, 0.5f}, {130, 130}, {-kSafeMargin - kPanelWidth - 40, 40}),
                                MenuSounds::Button, OnGarage(garage, &Upgrade::NextClick), IconKind::Arrow);
  garage.nextBtn = next.gameObject();

  // Under the bike, clear of the banner: select an owned bike, or buy or unlock a locked one. The page opens on the
  // first bike, which every rider owns.
  const engine::Vector2 wide{440, 150};
  // Localize gives back the button it was passed, which is why the call can wrap the creation.
  engine::Button& select = Localize(Button(object, "CarSelect", "SELECT", ButtonStyle::Primary,
                                           Place::At({0.5f, 0}, wide, {kBikeMiddle, kBannerRoom - 14}),
                                           MenuSounds::Button, OnGarage(garage, &Upgrade::SelectClick), IconKind::Play),
                                    "select");
  // Both fields point to the same object, so hiding it through one also hides it for the other.
  garage.selectBtn = select.gameObject();
  garage.clickToStart = select.gameObject();
  engine::Ref<Upgrade> target = &garage;
  // BuyClick takes an argument, so OnGarage does not fit. Upgrade::carIndex is read when the
  // button is pressed, which buys the bike selected at that moment and not the one from build
  // time.
  engine::Button& buy =
      Localize(Button(
                   object, "CarBuy", "BUY", ButtonStyle::Primary,
                   Place::At({0.5f, 0}, wide, {kBikeMiddle - 240, kBannerRoom - 14}), MenuSounds::Button,
                   [target] {
                     if (Upgrade* g = target.get()) g->BuyClick(Upgrade::carIndex);
                   },
                   IconKind::Coin),
               "buy");
  garage.buyBtn = buy.gameObject();
  // The price rides above the buy button and hides with it.
  garage.priceText = &CoinCounter(*garage.buyBtn, "Price", Place::At({0.5f, 1}, {320, 96}, {0, 110}));
  // With 440-wide buttons set 240 either side of the bike's middle, buy and free have a 40-unit
  // gap. Select, in the middle, overlaps both, so it should not be shown together with them.
  engine::Button& getFree = Localize(Button(
                                         object, "GetFree", "FREE", ButtonStyle::Secondary,
                                         Place::At({0.5f, 0}, wide, {kBikeMiddle + 240, kBannerRoom - 14}),
                                         MenuSounds::Button, [] { AskRewardedAd(1); }, IconKind::Video),
                                     "free");
  garage.GetFreeBtn = getFree.gameObject();
  // Buy and free start hidden, which leaves select as the one visible choice for the first bike.
  // The price goes with the buy button as its child.
  garage.buyBtn->SetActive(false);
  garage.GetFreeBtn->SetActive(false);
  garage.ShareBtn = Localize(Button(object, "Share", "SHARE", ButtonStyle::Secondary,
                                    Place::At({1, 0}, {300, 130}, {-kSafeMargin, kBannerRoom}), MenuSounds::Button,
                                    OnGarage(garage, &Upgrade::ShareClick)),
                             "share")
                        .gameObject();
  garage.ShareBtn->SetActive(false);

  // The short notice when the wallet is short of the price.
  engine::GameObject& notice =
      Panel(object, "notEnoughCoins", Place::Centre({760, 160}, {kBikeMiddle, 120}), PanelStyle{});
  Localize(Label(notice, "Text", "NOT ENOUGH COINS", Place::Fill(30, 20, 30, 20),
                 TextLook{.size = 60, .color = palette::kRed, .shadow = true}),
           "not_enough_coins");
  notice.SetActive(false);
  garage.notEnoughCoins = &notice;

  // The wait before the race-size page.
  engine::GameObject& loading = Box(object, "loading", Place::Fill());
  // The loading cover comes after the other widgets and fills the page, so its dim layer lies over
  // them.
  ImageBox(loading, "Dim", Place::Fill(), palette::kDim);
  IconBox(loading, "Spinner", IconKind::Spinner, Place::Centre({160, 160}, {0, 60}));
  engine::GameObject& barTrack = Box(loading, "BarTrack", Place::Centre({700, 36}, {0, -80}));
  ImageBox(barTrack, "Rail", Place::Fill(), engine::Color{1, 1, 1, 0.2f}, 18);
  garage.loadingBar = &ImageBox(barTrack, "loadingBar", Place::Fill(), palette::kGreen, 18);
  // Set to Filled so that progress can be shown through fillAmount, as with the stat bars.
  garage.loadingBar->type = engine::ImageType::Filled;
  loading.SetActive(false);
  garage.loading = &loading;

  // The first visit's hint: a hand pointing at the next bike.
  auto* hint = object.AddComponent<UpgradeHandHelp>();
  // Uses the same right-hand offset as the next button but sits 150 lower. Both are 130 high, so
  // the upward arrow points at the button from 20 units below.
  engine::GameObject& hand =
      Box(object, "HandHelp", Place::At({1, 0.5f}, {130, 130}, {-kSafeMargin - kPanelWidth - 40, -110}));
  IconBox(hand, "Hand", IconKind::ArrowUp, Place::Fill().Centred(), palette::kGold);
  hint->handHelpObj = &hand;

  // Done last, once the component has all its links.
  object.SetActive(false);
  return object;
}

}  // namespace game
