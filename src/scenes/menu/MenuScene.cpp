#include "scenes/menu/MenuScene.hpp"

#include <array>
#include <string>
#include <vector>

#include "art/Backdrop.hpp"
#include "art/BikeArt.hpp"
#include "art/BikeGeometry.hpp"
#include "art/RiderBackDrawable.hpp"
#include "art/SolidDrawable.hpp"
#include "career/LevelSelection.hpp"
#include "career/ModeSelection.hpp"
#include "career/RewardManager.hpp"
#include "career/Store.hpp"
#include "career/Upgrade.hpp"
#include "menu/AudioClipManager.hpp"
#include "menu/BGSoundManager.hpp"
#include "menu/Menu.hpp"
#include "menu/PageHandler.hpp"
#include "menu/SettingsHCT.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/audio/AudioClip.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/FocusNavigator.hpp"
#include "scenes/BikeBuilder.hpp"
#include "scenes/BikeCatalog.hpp"
#include "scenes/LevelArt.hpp"
#include "scenes/kit/SaveNoticeStrip.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/language/LanguagePages.hpp"
#include "scenes/menu/MenuPages.hpp"
#include "scenes/profile/ProfilePages.hpp"
#include "screen/UIResolutionSet.hpp"

namespace game {

namespace {

constexpr float kViewHalfHeight = 10;  // world units
constexpr float kDisplayScale = 2.6f;
constexpr float kGarageScale = 4.2f;
constexpr float kGarageX = -4.5f;      // left of the stats panel
constexpr float kGarageFloor = -2.4f;  // the stand's top
constexpr int kWelcomeBackCoins = 1000;

// A bike of the catalogue as the race draws it, standing with its wheels on y = 0 of its object. The rider
// stays off: without a race there is nobody to animate him.
engine::GameObject& StandingBike(engine::Scene& scene, engine::Transform& parent, std::string name,
                                 const BikeSpec& spec, float scale, bool active) {
  engine::GameObject& bike = scene.CreateObject(std::move(name), &parent, active);
  engine::GameObject& body = scene.CreateObject("Body", &bike.transform());
  body.transform().localPosition = {0, -BikeGeometry::kGroundY * scale, 0};
  body.transform().localScale = {scale, scale, 1};
  engine::GameObject& chassis = scene.CreateObject("Chassis", &body.transform());
  engine::GameObject& front = scene.CreateObject("FrontWheel", &body.transform());
  engine::GameObject& rear = scene.CreateObject("BackWheel", &body.transform());
  front.transform().localPosition = BikeGeometry::kFrontAxle;
  rear.transform().localPosition = BikeGeometry::kRearAxle;
  const BikeParts parts = BikeArt::Dress(chassis, front, rear, BikeBuilder::LookOf(spec));
  if (parts.riderObject) parts.riderObject->SetActive(false);
  if (parts.riderBack && parts.riderBack->gameObject() != &chassis) parts.riderBack->gameObject()->SetActive(false);
  return bike;
}

engine::GameObject& Environment(engine::Scene& scene, std::string name, LevelTheme theme, std::uint32_t seed,
                                float horizon) {
  engine::GameObject& environment = scene.CreateObject(std::move(name));
  engine::GameObject& sky = scene.CreateObject("Backdrop", &environment.transform());
  sky.transform().localPosition.z = 100;
  auto* backdrop = sky.AddComponent<Backdrop>(theme, seed);
  backdrop->sortingOrder = ArtOrder::kBackdrop;
  backdrop->horizonY = horizon;
  return environment;
}

// Three bikes of the garage on show over the jungle, the middle one higher so it clears the Play button.
engine::GameObject& MenuEnvironment(engine::Scene& scene, const BikeCatalog& catalog, Menu& menu) {
  engine::GameObject& environment = Environment(scene, "menuEnvironment", LevelTheme::jungle, 3, -7);
  struct Spot {
    int bike;
    float x, floor;
  };
  const std::array<Spot, 3> spots{{{1, -11, -5.2f}, {0, 0, -3.6f}, {2, 11, -5.2f}}};
  for (const Spot& spot : spots) {
    if (spot.bike >= static_cast<int>(catalog.playerBikes.size())) continue;
    engine::GameObject& bike =
        StandingBike(scene, environment.transform(), "DisplayBike" + std::to_string(spot.bike),
                     catalog.playerBikes[static_cast<std::size_t>(spot.bike)], kDisplayScale, true);
    bike.transform().localPosition = {spot.x, spot.floor, 0};
    menu.bikes.emplace_back(&bike);
  }
  return environment;
}

// The selected bike large on a wooden stand, one object per garage bike, only the shown one active.
engine::GameObject& GarageEnvironment(engine::Scene& scene, const BikeCatalog& catalog, GarageStage& stage) {
  engine::GameObject& environment = Environment(scene, "upgradeEnvironment", LevelTheme::desert, 11, -7);
  engine::GameObject& myCar = scene.CreateObject("myCar", &environment.transform());
  myCar.transform().localPosition = {kGarageX, kGarageFloor, 0};
  engine::GameObject& stand = scene.CreateObject("Stand", &myCar.transform());
  const std::array<engine::Vector2, 4> top{{{-5.6f, -1.1f}, {5.6f, -1.1f}, {5.0f, 0}, {-5.0f, 0}}};
  stand.AddComponent<SolidDrawable>(top, "crate", LevelTheme::desert)->sortingOrder = ArtOrder::kSolids;
  engine::GameObject& bikesParent = scene.CreateObject("bikesParent", &myCar.transform());
  for (std::size_t i = 0; i < catalog.playerBikes.size(); ++i)
    stage.bikes.emplace_back(&StandingBike(scene, bikesParent.transform(), "GarageBike" + std::to_string(i),
                                           catalog.playerBikes[i], kGarageScale, i == 0));
  stage.myCar = &myCar;
  stage.bikesParent = &bikesParent;
  return environment;
}

// Where the keys start on a page: its main action.
void FirstFocus(engine::FocusNavigator& navigator, engine::GameObject& page, const std::string& button) {
  std::vector<engine::Button*> buttons;
  page.GetComponentsInChildren(buttons, true);
  for (engine::Button* b : buttons)
    if (b->gameObject()->name == button) navigator.SetFirstFocus(page, *b);
}

void MenuSoundList(engine::Scene& scene) {
  auto* sounds = scene.CreateObject("AudioClipManager").AddComponent<AudioClipManager>();
  for (const char* clip : {"music_menu", "ui_click", "countdown_beep", "race_won", "race_lost", "bike_crash"})
    sounds->Sounds.push_back(engine::AudioClip::Load(clip));
}

}  // namespace

std::function<void()> OnPages(void (PageHandler::*operation)()) {
  return [operation] {
    if (PageHandler* pages = PageHandler::_instance.get()) (pages->*operation)();
  };
}

void StoreButton(engine::GameObject& page) {
  kit::Localize(kit::Button(page, "Store", "STORE", kit::ButtonStyle::Secondary,
                            kit::Place::At({1, 1}, {300, 120}, {-kit::kSafeMargin - 384, -kit::kSafeMargin - 4}),
                            MenuSounds::Button, OnPages(&PageHandler::Open_Store), IconKind::Coin),
                "store");
}

void AskRewardedAd(int reward) {
  if (RewardManager* rewards = RewardManager::Instance()) rewards->ShowRewaredAdmax(reward);
}

void BuildMenuScene(engine::Scene& scene) {
  const BikeCatalog catalog = BikeCatalog::Load();
  MenuSoundList(scene);
  // The garage and store buttons store their reward number here before asking for a rewarded ad.
  scene.CreateObject("RewardManager").AddComponent<RewardManager>();

  auto& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.tag = "MainCamera";
  auto* camera = cameraObject.AddComponent<engine::Camera>();
  camera->orthographicSize = kViewHalfHeight;
  // The menu can show without its backdrop (back from the garage by the back key): the jungle's sky then.
  camera->backgroundColor = engine::Color::Hex(0x7FD3E8);

  kit::EnsureEventSystem(scene);
  engine::Canvas& canvas = kit::MakeCanvas(scene, "MenuCanvas", 0);
  engine::GameObject& root = *canvas.gameObject();

  Menu* menu = nullptr;
  engine::GameObject& menuPage = BuildMainMenuPage(root, menu);
  GarageStage stage;
  stage.camera = camera;
  engine::GameObject& menuEnvironment = MenuEnvironment(scene, catalog, *menu);
  engine::GameObject& upgradeEnvironment = GarageEnvironment(scene, catalog, stage);
  // Spaced for 16:9: the bikes on show spread or close up with the width, so the side ones stay in view on
  // 4:3, and the garage's bike keeps beside its panel.
  auto* screenFit = scene.CreateObject("UIResolutionSet").AddComponent<UIResolutionSet>();
  screenFit->UICamera = camera;
  for (const engine::Ref<engine::GameObject>& bike : menu->bikes)
    screenFit->UIObjects.push_back({bike, TransformProperty::POSITION, Direction::X, 0.0f});
  screenFit->UIObjects.push_back({stage.myCar, TransformProperty::POSITION, Direction::X, 0.0f});
  Upgrade* garage = nullptr;
  engine::GameObject& upgradePage = BuildGaragePage(root, stage, garage);
  ModeSelection* modes = nullptr;
  engine::GameObject& modePage = BuildModeSelectionPage(root, modes);
  LevelSelection* levels = nullptr;
  engine::GameObject& levelPage = BuildLevelSelectionPage(root, levels);
  levels->multiPlayerConnectingPage = &BuildLobbyPage(scene);
  Store* store = nullptr;
  engine::GameObject& storePage = BuildStorePage(root, store);
  SettingsHCT* settings = nullptr;
  engine::GameObject& settingsPage = BuildSettingsPage(root, settings);
  kit::SaveNoticeStrip(root);
  // The reward panels go over every page.
  DailyRewardNew* daily = nullptr;
  engine::GameObject& dailyPanel = BuildDailyRewardPage(root, daily);
  spintimer* spin = nullptr;
  engine::GameObject& spinPanel = BuildSpinWheelPage(root, spin);
  menu->freeCoinsStore = &BuildFreeCoinsPanel(root);
  BuildWelcomeBackPanel(root, kWelcomeBackCoins);
  BuildCoinsAddedPopUp(root);
  BuildMenuPromotion(root, menuPage);
  // The first-run rider page and the country picker go over everything else.
  AvatarSelection* avatars = nullptr;
  menu->avatarSelectionPage = &BuildAvatarPage(root, avatars);
  engine::GameObject& countryPicker = BuildProfileCountry(root, *menu);

  // The switcher picks the first page as soon as it wakes, so it wakes only once every page is wired.
  engine::GameObject& handlerObject = scene.CreateObject("PageHandler", nullptr, false);
  auto* pages = handlerObject.AddComponent<PageHandler>();
  pages->menuPage = &menuPage;
  pages->upgradePage = &upgradePage;
  pages->levelSelectionPage = &levelPage;
  pages->storePage = &storePage;
  pages->settingsPages = &settingsPage;
  pages->modeSelectionPage = &modePage;
  pages->menuEnvironment = &menuEnvironment;
  pages->upgradeEnvironment = &upgradeEnvironment;
  pages->MenuSound = engine::AudioClip::Load("music_menu");
  pages->spinner = &spinPanel;
  if (BGSoundManager* music = BGSoundManager::Instance()) pages->menusound = music->source();
  menuEnvironment.SetActive(false);
  upgradeEnvironment.SetActive(false);

  // The daily panel opens over the menu by itself: while it shows, the keys are on it.
  pages->dailyreward = &dailyPanel;
  auto* navigator = root.AddComponent<engine::FocusNavigator>();
  pages->AddPagesTo(*navigator);
  // The first-run rider page: the daily panel waits for it to close, so the two never share the keys.
  navigator->AddPage(*menu->avatarSelectionPage);
  AddCountryPickerTo(*navigator, countryPicker);
  AddLanguagePageTo(*navigator, root);  // over the settings page that opens it
  FirstFocus(*navigator, menuPage, "Play");
  FirstFocus(*navigator, upgradePage, "CarSelect");
  FirstFocus(*navigator, spinPanel, "OnSpinButtonClick");
  FirstFocus(*navigator, dailyPanel, "onCalim");
  handlerObject.SetActive(true);
}

}  // namespace game
