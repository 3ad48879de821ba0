// The two pages between the garage and the race: the race size (two, four or six racers) and the career of
// levels for that size, with the countdown into the race.
#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "art/RiderIconArt.hpp"
#include "art/ui/OnShown.hpp"
#include "art/ui/Pulse.hpp"
#include "art/ui/Spin.hpp"
#include "career/GameEnum.hpp"
#include "career/LevelSelection.hpp"
#include "career/ModeSelection.hpp"
#include "menu/AudioClipManager.hpp"
#include "menu/PageHandler.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectMask2D.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/ScrollRect.hpp"
#include "platform/engine/ui/Text.hpp"
#include "scenes/LevelLibrary.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/menu/MenuPages.hpp"
#include "ui/TableText.hpp"

namespace game {

using namespace kit;
using engine::Color;
using engine::GameObject;

namespace {

constexpr ClickSound kMenuClick = MenuSounds::Button;

// The level grid: six to a row, five rows, scrolled up and down inside the page's well.
constexpr int kColumns = 6;
constexpr engine::Vector2 kCell{220, 196};
constexpr engine::Vector2 kPitch{254, 232};
constexpr float kGridTop = 22;  // room above the first row for the pop-in's overshoot

Color Shade(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

// The colour a level's button wears: the ground of its theme.
Color ThemeColour(LevelTheme theme) {
  switch (theme) {
    case LevelTheme::desert:
      return Color::Hex(0xF0A53C);
    case LevelTheme::jungle:
      return Color::Hex(0x3DBB5A);
    case LevelTheme::snow:
      return Color::Hex(0x6CC8F2);
  }
  return Color::Hex(0xF0A53C);
}

struct Caption {
  const char* english;
  const char* key;
};

Caption ThemeCaption(LevelTheme theme) {
  switch (theme) {
    case LevelTheme::desert:
      return {"DESERT", "theme_desert"};
    case LevelTheme::jungle:
      return {"JUNGLE", "theme_jungle"};
    case LevelTheme::snow:
      return {"SNOW", "theme_snow"};
  }
  return {"", ""};
}

// A level button's face, tinted by its theme: a light top fading down with a shine along the top edge; the
// locked face is the same picture dimmed, so a locked level keeps its theme but reads as out of reach.
engine::Sprite Face(bool unlocked) {
  constexpr int kW = 220, kH = 182, kRadius = 30;
  const float light = unlocked ? 1.0f : 0.5f;
  engine::Pixmap mask(kW, kH);
  mask.FillRoundedRect(0, 0, kW, kH, kRadius, Color::white());
  engine::Pixmap pm(kW, kH);
  pm.VerticalGradient(Color{light, light, light, 1}, Color{light * 0.72f, light * 0.72f, light * 0.72f, 1});
  pm.FillRoundedRect(10, 8, kW - 20, 40, 20, Color{1, 1, 1, unlocked ? 0.28f : 0.1f});
  engine::Pixmap outside(kW, kH, Color::white());
  outside.Erase(mask);
  pm.Erase(outside);
  // Held by the page's two face fields, so the pictures go with the menu scene.
  return engine::Sprite::Create(
      pm.ToTexture(engine::FilterMode::Bilinear, unlocked ? "levelFaceOpen" : "levelFaceLocked"));
}

// A full-screen page: a deep gradient behind, a title along the top with the back button at its left and
// the wallet at its right.
struct PageFrame {
  GameObject* page;
  engine::Text* wallet;
};

PageFrame Frame(GameObject& canvasRoot, const std::string& name, Caption title, const std::string& back,
                std::function<void()> onBack) {
  GameObject& page = Box(canvasRoot, name, Place::Fill());
  auto* backdrop = page.AddComponent<engine::Image>(Color::Hex(0x1E3466));
  backdrop->useGradient = true;
  backdrop->gradientBottom = Color::Hex(0x0A1124);  // also catches taps meant for the pages behind
  // Two soft light shapes so the page is not a flat sheet.
  auto& glow = ImageBox(page, "Glow", Place::Centre({1500, 900}, {0, 260}), Color{0.35f, 0.55f, 1, 0.08f});
  glow.shape = engine::ImageShape::Ellipse;
  ImageBox(page, "Ground", Place::BottomStrip(150), Color{0, 0, 0, 0.18f});

  Button(page, back, "", ButtonStyle::Icon, Place::At({0, 1}, {132, 132}, {kSafeMargin, -kSafeMargin}), kMenuClick,
         std::move(onBack), IconKind::ArrowLeft);
  Localize(Title(page, "Title", title.english, Place::At({0.5f, 1}, {1100, 132}, {0, -kSafeMargin}), 80), title.key);
  engine::Text& wallet = CoinCounter(page, "Wallet", Place::At({1, 1}, {340, 92}, {-kSafeMargin - 20, -68}));
  return {&page, &wallet};
}

std::function<void()> Switch(void (PageHandler::*operation)()) {
  return [operation] {
    if (PageHandler* pages = PageHandler::_instance.get()) (pages->*operation)();
  };
}

void ShowWallet(engine::Text* wallet) {
  if (wallet) wallet->text = std::to_string(engine::Prefs::GetInt(GameEnum::totalCoins));
}

// A waiting overlay: spinner and caption over the dimmed page.
GameObject& WaitingOverlay(GameObject& page, const std::string& name, Caption caption) {
  GameObject& overlay = Box(page, name, Place::Fill());
  auto* dim = overlay.AddComponent<engine::Image>(Color::Hex(0x1B2C52));
  dim->useGradient = true;
  dim->gradientBottom = Color::Hex(0x080E1F);
  IconBox(overlay, "Spinner", IconKind::Spinner, Place::Centre({150, 150}, {0, 90}), palette::kOrange)
      .gameObject()
      ->AddComponent<Spin>();
  Localize(Title(overlay, "Caption", caption.english, Place::Centre({900, 110}, {0, -70}), 76), caption.key);
  return overlay;
}

// ---------------------------------------------------------------- race size

struct SizeCard {
  const char* name;
  int racers;
  Caption caption;
  Caption rivals;
  Color colour;
  void (ModeSelection::*choose)();
};

void BuildSizeCard(GameObject& row, ModeSelection& page, const SizeCard& card, float x) {
  constexpr engine::Vector2 kSize{500, 620};
  engine::Button& button =
      Button(row, card.name, "", ButtonStyle::Secondary, Place::Centre(kSize, {x, 0}), kMenuClick, nullptr);
  // The page plays its own click when a size is chosen.
  button.onClick.RemoveAllListeners();
  button.onClick.AddListener([target = engine::Ref<ModeSelection>(&page), choose = card.choose] {
    if (ModeSelection* p = target.get()) (p->*choose)();
  });
  auto* face = static_cast<engine::Image*>(button.targetGraphic.get());
  face->color = Color::Lerp(card.colour, Color::white(), 0.18f);
  face->gradientBottom = card.colour;
  face->bottomEdgeColor = Shade(card.colour, 0.62f);
  face->cornerRadius = 40;
  face->borderWidth = 5;
  face->borderColor = Color{1, 1, 1, 0.8f};

  GameObject& content = button.gameObject()->transform().GetChild(0)->gameObject();
  // The riders of the race: the player's face first, the rivals after it, two to a row, overlapping a little.
  GameObject& faces = Box(content, "Riders", Place::Centre({440, 300}, {0, 110}));
  const int rows = (card.racers + 1) / 2;
  const float side = card.racers == 2 ? 190.0f : card.racers == 4 ? 128.0f : 112.0f;
  for (int i = 0; i < card.racers; ++i) {
    const int r = i / 2, c = i % 2;
    const float fx = (c == 0 ? -1.0f : 1.0f) * side * 0.48f;
    const float fy = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(r)) * side * 0.78f;
    engine::Image& pic =
        ImageBox(faces, "Rider" + std::to_string(i + 1), Place::Centre({side, side}, {fx, fy}), Color::white());
    pic.sprite = RiderIconArt::Get(i == 0 ? RiderIconArt::kPlayer : i - 1);
    pic.preserveAspect = true;
  }
  auto& count = Label(content, "Size", std::to_string(card.racers), Place::Centre({300, 140}, {0, -120}),
                      TextLook{.size = 140, .outline = 4, .shadow = true});
  count.shadowOffset = {0, -6};
  Localize(Label(content, "Caption", card.caption.english, Place::Centre({440, 64}, {0, -212}),
                 TextLook{.size = 52, .shadow = true}),
           card.caption.key);
  Localize(Label(content, "Rivals", card.rivals.english, Place::Centre({440, 44}, {0, -262}),
                 TextLook{.font = engine::FontFace::Body, .size = 34, .color = Color{1, 1, 1, 0.85f}}),
           card.rivals.key);
}

// ---------------------------------------------------------------- levels

void BuildLevelButton(GameObject& grid, LevelSelection& page, int number, LevelTheme theme, engine::Vector2 at) {
  const Color colour = ThemeColour(theme);
  engine::Button& button = Button(grid, "SelectLevel" + std::to_string(number), "", ButtonStyle::Primary,
                                  Place::Centre(kCell, at), kMenuClick, nullptr);
  // The page plays its own click for a choice, locked or not.
  button.onClick.RemoveAllListeners();
  button.onClick.AddListener([target = engine::Ref<LevelSelection>(&page), number] {
    if (LevelSelection* p = target.get()) p->SelectLevel(number);
  });
  auto* face = static_cast<engine::Image*>(button.targetGraphic.get());
  face->color = colour;
  face->bottomEdgeColor = Shade(colour, 0.55f);
  face->cornerRadius = 30;
  face->sprite = page.lockSprite;

  // Child 0: what every level shows, its number and theme.
  GameObject& content = button.gameObject()->transform().GetChild(0)->gameObject();
  auto& n = Label(content, "Number", std::to_string(number), Place::Centre({200, 110}, {0, 14}),
                  TextLook{.size = 96, .outline = 3, .shadow = true});
  n.shadowOffset = {0, -5};
  Localize(Label(content, "Theme", ThemeCaption(theme).english, Place::Centre({190, 36}, {0, -56}),
                 TextLook{.size = 28, .color = Color{1, 1, 1, 0.9f}, .outline = 2}),
           ThemeCaption(theme).key);
  if (theme == LevelTheme::snow)
    IconBox(content, "Snowflake", IconKind::Snowflake, Place::At({0, 1}, {40, 40}, {12, -12}));

  // Child 1: the lock badge, a padlock in a dark disc at the top corner.
  GameObject& lock = Box(*button.gameObject(), "Lock", Place::At({1, 1}, {78, 78}, {16, 16}));
  auto* disc = lock.AddComponent<engine::Image>(Color::Hex(0x101A33));
  disc->shape = engine::ImageShape::Ellipse;
  disc->borderWidth = 4;
  disc->borderColor = Color{1, 1, 1, 0.85f};
  disc->raycastTarget = false;
  IconBox(lock, "LockIcon", IconKind::Lock, Place::Centre({44, 44}, {0, 2}));

  // Child 2: the next level to win, a gold ribbon along the bottom that breathes.
  GameObject& next = Box(*button.gameObject(), "NextLevel", Place::At({0.5f, 0}, {180, 50}, {0, -20}));
  auto* ribbon = next.AddComponent<engine::Image>(palette::kGold);
  ribbon->cornerRadius = 25;
  ribbon->bottomEdge = 6;
  ribbon->bottomEdgeColor = Color::Hex(0xB07A10);
  ribbon->raycastTarget = false;
  IconBox(next, "Star", IconKind::Star, Place::At({0, 0.5f}, {36, 36}, {14, 2}), Color::white());
  Localize(Label(next, "Caption", "NEXT", Place::Fill(50, 6, 12, 0), TextLook{.size = 32, .color = palette::kInk}),
           "level_next");
  next.AddComponent<Pulse>()->scale = 1.08f;
  lock.SetActive(false);
  next.SetActive(false);
  page.levels.emplace_back(face);
}

// The countdown into the race: what is about to be raced, and a big number counting 1 to 5.
GameObject& BuildCountdownOverlay(GameObject& page, LevelSelection& levels) {
  GameObject& overlay = Box(page, "loadingpanel", Place::Fill());
  auto* backdrop = overlay.AddComponent<engine::Image>(Color::Hex(0x1B2C52));
  backdrop->useGradient = true;
  backdrop->gradientBottom = Color::Hex(0x080E1F);  // catches every tap while the race loads

  Localize(Title(overlay, "Caption", "GET READY", Place::Centre({1000, 110}, {0, 300}), 88), "get_ready");
  engine::Text& race = Label(overlay, "RaceInfo", "", Place::Centre({1200, 64}, {0, 200}),
                             TextLook{.size = 50, .color = palette::kGold, .shadow = true});
  GameObject& ring = Box(overlay, "Ring", Place::Centre({300, 300}, {0, -40}));
  auto* disc = ring.AddComponent<engine::Image>(palette::kOrange);
  disc->shape = engine::ImageShape::Ellipse;
  disc->useGradient = true;
  disc->gradientBottom = Color::Hex(0xD8640A);
  disc->borderWidth = 10;
  disc->borderColor = Color::white();
  disc->shadowColor = Color{0, 0, 0, 0.35f};
  disc->raycastTarget = false;
  auto& count = Label(ring, "loadingtime", "1", Place::Centre({220, 200}, {0, 6}),
                      TextLook{.size = 170, .outline = 4, .shadow = true});
  count.shadowOffset = {0, -6};
  levels.loadingtime = &count;
  IconBox(overlay, "Spinner", IconKind::Spinner, Place::Centre({90, 90}, {-250, -300}), palette::kOrange)
      .gameObject()
      ->AddComponent<Spin>();
  Localize(Body(overlay, "Tip", "Loading the track...", Place::Centre({420, 70}, {30, -300}), 40), "loading_track");

  overlay.AddComponent<OnShown>(
      [caption = engine::Ref<engine::Text>(&race), follower = engine::Ref<engine::LocalizeStringEvent>()]() mutable {
        if (!caption) return;
        const int racers = ModeSelection::noOfRacers == ModeSelection::NoOfRacers::six    ? 6
                           : ModeSelection::noOfRacers == ModeSelection::NoOfRacers::four ? 4
                                                                                          : 2;
        ShowTableText(caption.get(), follower, "race_info", "LEVEL {0}  -  {1} RACERS",
                      {std::to_string(LevelSelection::levelNumber), std::to_string(racers)});
      });
  levels.loadingpanel = &overlay;
  overlay.SetActive(false);
  return overlay;
}

}  // namespace

engine::GameObject& BuildModeSelectionPage(engine::GameObject& canvasRoot, ModeSelection*& page) {
  PageFrame frame = Frame(canvasRoot, "modeSelectionPage", {"Choose race size", "mode_title"}, "BackBtn",
                          Switch(&PageHandler::ModeBack));
  GameObject& root = *frame.page;
  page = root.AddComponent<ModeSelection>();

  GameObject& row = Box(root, "Sizes", Place::Centre({1700, 640}, {0, -60}));
  const std::array<SizeCard, 3> cards{{
      {"TwoPlayers",
       2,
       {"DUEL", "mode_duel"},
       {"1 rival online", "mode_rivals_one"},
       palette::kBlue,
       &ModeSelection::TwoPlayers},
      {"FourPlayers",
       4,
       {"RACERS", "mode_racers"},
       {"3 rivals", "mode_rivals_three"},
       palette::kOrange,
       &ModeSelection::FourPlayers},
      {"SixPlayers",
       6,
       {"RACERS", "mode_racers"},
       {"5 rivals", "mode_rivals_five"},
       palette::kRed,
       &ModeSelection::SixPlayers},
  }};
  for (std::size_t i = 0; i < cards.size(); ++i)
    BuildSizeCard(row, *page, cards[i], (static_cast<float>(i) - 1.0f) * 560.0f);

  GameObject& waiting = WaitingOverlay(root, "bannerLoading", {"LOADING...", "loading"});
  page->bannerLoading = &waiting;
  waiting.SetActive(false);

  root.AddComponent<OnShown>([wallet = engine::Ref<engine::Text>(frame.wallet)] { ShowWallet(wallet.get()); });
  root.SetActive(false);
  return root;
}

engine::GameObject& BuildLevelSelectionPage(engine::GameObject& canvasRoot, LevelSelection*& page) {
  PageFrame frame = Frame(canvasRoot, "levelSelectionPage", {"Select level", "select_level"}, "LevelBack",
                          Switch(&PageHandler::LevelBack));
  GameObject& root = *frame.page;
  // Hidden while it is wired, so it opens (and pops its levels in) only when the switcher shows it.
  root.SetActive(false);
  page = root.AddComponent<LevelSelection>();
  page->totalCoinText = frame.wallet;
  page->unLockSprite = Face(true);
  page->lockSprite = Face(false);

  // A reward video opens the next level of every race size.
  Localize(Button(
               root, "UnlockNextLevel", "UNLOCK NEXT LEVEL", ButtonStyle::Secondary,
               Place::At({0.5f, 1}, {640, 104}, {0, -200}), kMenuClick, [] { AskRewardedAd(2); }, IconKind::Video),
           "unlock_next_level");

  // The well the levels scroll in.
  engine::Image& well =
      ImageBox(root, "levelselecting_panel", Place::Fill(150, kBannerRoom, 150, 324), Color::Hex(0x0D1730D0, true), 36);
  well.borderWidth = 4;
  well.borderColor = Color{1, 1, 1, 0.25f};
  well.raycastTarget = true;  // drags on the gaps between levels scroll too
  GameObject& viewport = Box(*well.gameObject(), "Viewport", Place::Fill(20, 20, 20, 20));
  viewport.AddComponent<engine::RectMask2D>();
  viewport.AddComponent<engine::Image>(Color::clear());  // a drag anywhere in the well scrolls it

  LevelLibrary library;
  library.Load();
  const int count = LevelSelection::kLevelsPerRaceSize;
  const int rows = (count + kColumns - 1) / kColumns;
  const float height = kGridTop + static_cast<float>(rows) * kPitch.y + 20;
  GameObject& grid =
      Box(viewport, "Levels", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {kPitch.x * kColumns, height}});
  for (int i = 0; i < count; ++i) {
    const LevelFile* level = library.Find(i + 1);
    const LevelTheme theme = level ? level->theme : LevelTheme::desert;
    const float x = (static_cast<float>(i % kColumns) - (kColumns - 1) * 0.5f) * kPitch.x;
    const float y = -kGridTop - kPitch.y * 0.5f - static_cast<float>(i / kColumns) * kPitch.y;
    BuildLevelButton(grid, *page, i + 1, theme, {x, y + height * 0.5f});
  }
  auto* scroll = viewport.AddComponent<engine::ScrollRect>();
  scroll->content = grid.GetComponent<engine::RectTransform>();
  scroll->viewport = viewport.GetComponent<engine::RectTransform>();
  scroll->horizontal = false;
  scroll->movementType = engine::ScrollMovementType::Elastic;
  page->levelselecting_panel = well.gameObject();

  BuildCountdownOverlay(root, *page);
  return root;
}

}  // namespace game
