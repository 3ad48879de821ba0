/*
 * Walks through the race-size page and the level page as a player would: it finds objects by name,
 * presses their buttons and reads back what is visible, drawn or measured. The menu scene is built
 * afresh on each load and refreshes the fixture's page pointers, while the race scene does no more
 * than log what it was asked to run. The chosen level, race size, win and fail flags are statics
 * that survive a load, and progress sits in a bound preference store, so both are set to known
 * values before the scene that reads them opens. Tests open the menu first, then press, then step
 * or run time before looking at the result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "career/GameEnum.hpp"
#include "career/LevelComplete.hpp"
#include "career/LevelFail.hpp"
#include "career/LevelSelection.hpp"
#include "career/ModeSelection.hpp"
#include "menu/PageHandler.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/render/FontLibrary.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/ScrollRect.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "platform/services/localization/Localization.hpp"
#include "scenes/LevelLibrary.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/menu/MenuPages.hpp"

using namespace game;
using engine::GameObject;

namespace {

GameObject* Named(const std::string& name) { return GameObject::FindIncludingInactive(name); }
// The walk starts at the object itself, so an object counts as under itself. A null object or a
// null ancestor gives false.
bool IsUnder(const GameObject* object, const GameObject* ancestor) {
  for (const GameObject* g = object; g; g = g->parentObject())
    if (g == ancestor) return true;
  return false;
}
// Looks among the showing objects, so a button on a hidden page fails the lookup. A failed ASSERT
// returns from this helper alone; the calling test runs on with the failure recorded.
void Press(const std::string& name) {
  GameObject* object = GameObject::Find(name);
  ASSERT_NE(object, nullptr) << name << " is not showing";
  ASSERT_TRUE(object->GetComponent<engine::Button>()->Press()) << name;
}
// Builds the rectangle from two opposite corners, 0 as the low one and 2 as the high one. Corners
// (100, 50) and (300, 150) give x 100, y 50, width 200, height 100.
engine::Rect ScreenRect(const GameObject& object) {
  engine::Vector2 c[4];
  object.GetComponent<engine::RectTransform>()->GetScreenCorners(c);
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// The two pages in a menu scene of their own with the page switcher, and a stand-in race scene that notes
// what it was asked to race.
class LevelPagesTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Bound before any page is built, because the pages read wallet and progress from the bound
    // store.
    engine::Prefs::Bind(&prefs_);
    engine::Localization::Initialize();
    tweens_ = std::make_unique<engine::TweenModule>(*engine_);
    ModeSelection::noOfRacers = ModeSelection::NoOfRacers::two;
    LevelSelection::levelNumber = 1;
    LevelComplete::isLevelComplete = false;  // the menu opens on its main page, not back from a race
    LevelFail::isLevelFail = false;
    engine_->RegisterScene("MainMenu", [this](engine::Scene& s) { Build(s); });
    // Copies the statics at the moment the race scene loads, which is when a real race would read
    // them. The time taken here lets a test measure the countdown.
    engine_->RegisterScene("InGame", [this](engine::Scene& s) {
      s.CreateObject("Race");
      raced_.push_back({LevelSelection::levelNumber, ModeSelection::noOfRacers, engine::Time::time});
    });
    engine_->SetBuildList({"MainMenu", "InGame"});
  }
  // The renderer leaves the engine while the engine is still up, and the modules are freed after
  // the shutdown, since the engine works with raw pointers to them. Preferences are unbound before
  // the fixture and its store go away. The statics are put back because they outlive the test.
  void TearDown() override {
    if (renderer_) engine_->RemoveModule(renderer_.get());
    engine_->Shutdown();
    renderer_.reset();
    tweens_.reset();
    engine::Prefs::Bind(nullptr);
    engine::Localization::Reset();
    LevelSelection::levelNumber = 1;
    ModeSelection::noOfRacers = ModeSelection::NoOfRacers::two;
    UiFixture::TearDown();
  }

  void Build(engine::Scene& s) {
    GameObject& root = *kit::MakeCanvas(s, "MenuCanvas", 0).gameObject();
    kit::EnsureEventSystem(s);
    modeRoot_ = &BuildModeSelectionPage(root, mode_);
    levelRoot_ = &BuildLevelSelectionPage(root, levels_);
    // Created switched off and activated after both page fields are set, so the switcher does not
    // come alive with empty pages.
    GameObject& switcher = s.CreateObject("PageHandler", nullptr, false);
    auto* pages = switcher.AddComponent<PageHandler>();
    pages->modeSelectionPage = modeRoot_;
    pages->levelSelectionPage = levelRoot_;
    switcher.SetActive(true);
  }
  void Open() {
    engine_->LoadSceneNow("MainMenu");
    Step();
  }
  void OpenSizes() {
    Open();
    PageHandler::_instance->Open_ModeSelectionPage();
    Step();
  }
  // Through the race-size page, as a player gets there.
  void OpenLevels(const char* size) {
    OpenSizes();
    Press(size);
    Step();
    RunSeconds(2);  // the levels have popped in
  }
  // The lookup is dereferenced at once, so the number has to be one the page has built a button
  // for: 1 to kLevelsPerRaceSize.
  GameObject& LevelButton(int n) { return *Named("SelectLevel" + std::to_string(n)); }
  // Child 1 is the lock and child 2 the next-level badge. This reads the badge's own switch, so
  // the answer does not depend on whether the page around it is showing.
  bool BadgeShown(int n, int child) { return LevelButton(n).transform().GetChild(child)->gameObject().activeSelf(); }

  // Screen and renderer get the same size. The engine receives a raw pointer while renderer_ owns
  // the object, so an earlier renderer has to be removed from the engine before this is called
  // again.
  void UseRenderer(int width, int height) {
    engine::Application::SetScreenSize(width, height);
    renderer_ = std::make_unique<engine::Renderer>(width, height);
    engine_->AddModule(renderer_.get());
  }
  // Writes to the test's temporary directory, and a second copy to the directory named by the
  // environment variable when that is set. Needs UseRenderer to have run first.
  void Shot(const std::string& file) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "levelpages";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(renderer_->SaveScreenshot((dir / file).string()));
    if (const char* keep = std::getenv("DIRTLINE_KEEP_SHOTS")) {
      std::filesystem::create_directories(keep);
      ASSERT_TRUE(renderer_->SaveScreenshot(std::string(keep) + "/" + file));
    }
  }

  struct Raced {
    int level;
    ModeSelection::NoOfRacers size;
    // Engine time at which the race scene was built, for comparing with the time of the press.
    float at;
  };
  // GoogleTest makes a new fixture per test, so each test starts with an empty store, like a fresh
  // install.
  engine::PrefsStore prefs_;
  std::unique_ptr<engine::TweenModule> tweens_;
  std::unique_ptr<engine::Renderer> renderer_;
  // These four pointers are borrowed from the menu scene and set by Build, so they are null before
  // the first Open and point at new pages after a later one.
  ModeSelection* mode_ = nullptr;
  LevelSelection* levels_ = nullptr;
  GameObject* modeRoot_ = nullptr;
  GameObject* levelRoot_ = nullptr;
  std::vector<Raced> raced_;
};

// ---------------------------------------------------------------- structure

TEST_F(LevelPagesTest, BuildsBothPagesHiddenWithEveryFieldWired) {
  Open();
  ASSERT_NE(mode_, nullptr);
  ASSERT_NE(levels_, nullptr);
  EXPECT_EQ(modeRoot_->name, "modeSelectionPage");
  EXPECT_EQ(levelRoot_->name, "levelSelectionPage");
  EXPECT_FALSE(modeRoot_->activeSelf());
  EXPECT_FALSE(levelRoot_->activeSelf());
  EXPECT_EQ(mode_->gameObject(), modeRoot_);
  EXPECT_EQ(levels_->gameObject(), levelRoot_);

  for (const char* name : {"TwoPlayers", "FourPlayers", "SixPlayers", "BackBtn"}) {
    ASSERT_NE(Named(name), nullptr) << name;
    EXPECT_TRUE(IsUnder(Named(name), modeRoot_)) << name;
    EXPECT_NE(Named(name)->GetComponent<engine::Button>(), nullptr) << name;
  }
  ASSERT_TRUE(mode_->bannerLoading);
  EXPECT_EQ(mode_->bannerLoading->name, "bannerLoading");
  EXPECT_FALSE(mode_->bannerLoading->activeSelf());
  EXPECT_TRUE(IsUnder(mode_->bannerLoading.get(), modeRoot_));

  ASSERT_TRUE(levels_->loadingpanel);
  EXPECT_EQ(levels_->loadingpanel->name, "loadingpanel");
  EXPECT_FALSE(levels_->loadingpanel->activeSelf());
  ASSERT_TRUE(levels_->loadingtime);
  EXPECT_EQ(levels_->loadingtime->gameObject()->name, "loadingtime");
  EXPECT_TRUE(IsUnder(levels_->loadingtime->gameObject(), levels_->loadingpanel.get()));
  ASSERT_TRUE(levels_->totalCoinText);
  EXPECT_TRUE(IsUnder(levels_->totalCoinText->gameObject(), levelRoot_));
  ASSERT_TRUE(levels_->levelselecting_panel);
  EXPECT_TRUE(levels_->lockSprite);
  EXPECT_TRUE(levels_->unLockSprite);
  // The lock tests tell open from locked by comparing sprites, which would prove nothing if both
  // fields held the same one.
  EXPECT_FALSE(levels_->lockSprite == levels_->unLockSprite);
  ASSERT_NE(Named("LevelBack"), nullptr);
  EXPECT_TRUE(IsUnder(Named("LevelBack"), levelRoot_));

  // Thirty buttons in level order, each image the face of its own button with the lock and next-level
  // badges as its children 1 and 2.
  ASSERT_EQ(levels_->levels.size(), static_cast<std::size_t>(LevelSelection::kLevelsPerRaceSize));
  // Levels count from 1 and the vector from 0: level 30 is levels[29].
  for (int n = 1; n <= LevelSelection::kLevelsPerRaceSize; ++n) {
    SCOPED_TRACE(n);
    GameObject& button = LevelButton(n);
    EXPECT_TRUE(IsUnder(&button, levels_->levelselecting_panel.get()));
    EXPECT_EQ(levels_->levels[static_cast<std::size_t>(n - 1)]->gameObject(), &button);
    ASSERT_NE(button.GetComponent<engine::Button>(), nullptr);
    ASSERT_GE(button.transform().childCount(), 3);
    EXPECT_EQ(button.transform().GetChild(1)->gameObject().name, "Lock");
    EXPECT_EQ(button.transform().GetChild(2)->gameObject().name, "NextLevel");
    std::vector<engine::Text*> texts;
    // The page is still hidden here, so inactive children have to be included or no text would be
    // found.
    button.transform().GetChild(0)->gameObject().GetComponentsInChildren(texts, true);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front()->text, std::to_string(n));
  }
  // The lookup also sees inactive objects, so this shows that no further button was built, not
  // merely that one is hidden.
  EXPECT_EQ(Named("SelectLevel31"), nullptr);
}

TEST_F(LevelPagesTest, EachLevelWearsTheColourOfItsTheme) {
  Open();
  LevelLibrary library;
  ASSERT_GE(library.Load(), LevelSelection::kLevelsPerRaceSize);
  // Both arrays are indexed by the theme's numeric value, so the test relies on themes being
  // numbered 0 to 2.
  engine::Color seen[3];
  bool have[3] = {false, false, false};
  for (int n = 1; n <= LevelSelection::kLevelsPerRaceSize; ++n) {
    const int theme = static_cast<int>(library.Find(n)->theme);
    const engine::Color colour = levels_->levels[static_cast<std::size_t>(n - 1)]->color;
    // The first level met with a theme supplies the reference colour, and later levels of that
    // theme are held against it. No colour values are written down here, so the palette can change
    // without touching the test.
    if (!have[theme]) {
      seen[theme] = colour;
      have[theme] = true;
    }
    EXPECT_EQ(colour, seen[theme]) << "level " << n;
  }
  // A theme without a level would leave its entry in seen unset, and the three comparisons below
  // would then say nothing about the page.
  ASSERT_TRUE(have[0] && have[1] && have[2]);
  EXPECT_FALSE(seen[0] == seen[1]);
  EXPECT_FALSE(seen[1] == seen[2]);
  EXPECT_FALSE(seen[0] == seen[2]);
}

// ---------------------------------------------------------------- locks

TEST_F(LevelPagesTest, AFreshInstallOpensLevelOneOfEveryRaceSize) {
  for (const char* size : {"TwoPlayers", "FourPlayers", "SixPlayers"}) {
    SCOPED_TRACE(size);
    OpenLevels(size);
    ASSERT_TRUE(levelRoot_->activeInHierarchy());
    EXPECT_FALSE(modeRoot_->activeSelf());
    EXPECT_TRUE(levels_->levels[0]->sprite == levels_->unLockSprite);
    EXPECT_FALSE(BadgeShown(1, 1));
    EXPECT_FALSE(BadgeShown(1, 2));
    // Level 2 is the next one to earn, so it wears both badges at once; levels 3 and up wear the
    // lock alone.
    EXPECT_TRUE(BadgeShown(2, 1));
    EXPECT_TRUE(BadgeShown(2, 2));
    for (int n = 2; n <= LevelSelection::kLevelsPerRaceSize; ++n) {
      EXPECT_TRUE(levels_->levels[static_cast<std::size_t>(n - 1)]->sprite == levels_->lockSprite) << n;
      EXPECT_TRUE(BadgeShown(n, 1)) << n;
      if (n > 2) {
        EXPECT_FALSE(BadgeShown(n, 2)) << n;
      }
    }
  }
}

TEST_F(LevelPagesTest, EachRaceSizeShowsItsOwnCareer) {
  struct Case {
    const char* size;
    int unlocked;  // levels 1..unlocked open
  };
  const Case cases[] = {{"TwoPlayers", 1}, {"FourPlayers", 3}, {"SixPlayers", 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Open();  // first run keys, then this career's progress
    // Both keys are written on every pass, whichever size is pressed. A page that read another
    // size's key would then show the wrong count, such as 3 open levels instead of 1 for
    // TwoPlayers.
    engine::Prefs::SetInt(GameEnum::levelUnlocked_fourPlayers, 3);
    engine::Prefs::SetInt(GameEnum::levelUnlocked_sixPlayers, 30);
    PageHandler::_instance->Open_ModeSelectionPage();
    Step();
    Press(c.size);
    Step();
    for (int n = 1; n <= LevelSelection::kLevelsPerRaceSize; ++n) {
      const bool open = n <= c.unlocked;
      EXPECT_EQ(BadgeShown(n, 1), !open) << n;
      // With 3 unlocked, levels 1 to 3 have no lock, 4 has lock and next-level badge, and 5 to 30
      // have the lock alone. With 30 unlocked the badge would belong to level 31, so no button
      // wears it.
      EXPECT_EQ(BadgeShown(n, 2), n == c.unlocked + 1) << n;
    }
  }
}

// ---------------------------------------------------------------- into the race

TEST_F(LevelPagesTest, ChoosingALevelCountsDownAndRacesItWithTheChosenSize) {
  struct Case {
    const char* size;
    int level;
    ModeSelection::NoOfRacers racers;
  };
  const Case cases[] = {{"TwoPlayers", 1, ModeSelection::NoOfRacers::two},
                        {"SixPlayers", 2, ModeSelection::NoOfRacers::six}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // The wait below ends once raced_ has an entry, so one left from the previous pass would end
    // it at once.
    raced_.clear();
    Open();
    // Opens level 2 for the six-racer case, which would otherwise be refused as locked.
    engine::Prefs::SetInt(GameEnum::levelUnlocked_sixPlayers, 2);
    PageHandler::_instance->Open_ModeSelectionPage();
    Step();
    Press(c.size);
    RunSeconds(2);
    const float chosenAt = engine::Time::time;
    Press("SelectLevel" + std::to_string(c.level));
    Step();
    ASSERT_TRUE(levels_->loadingpanel->activeInHierarchy());
    EXPECT_NE(Named("RaceInfo")->GetComponent<engine::Text>()->text.find("LEVEL " + std::to_string(c.level)),
              std::string::npos);
    std::vector<std::string> shown;
    // Gives up after 420 steps, seven seconds at sixty steps a second. The condition is checked
    // after each step and before the text is read, so levels_ is not touched again once the race
    // scene has loaded.
    for (int i = 0; i < 60 * 7 && raced_.empty(); ++i) {
      // Keeps changes only: a text that reads 1, 1, 1, 2 over four steps is stored as 1, 2.
      if (shown.empty() || shown.back() != levels_->loadingtime->text) shown.push_back(levels_->loadingtime->text);
      Step();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    ASSERT_EQ(raced_.size(), 1u);
    EXPECT_EQ(raced_[0].level, c.level);
    EXPECT_EQ(raced_[0].size, c.racers);
    // The countdown lasts five seconds; the tenth of a second allows for whole frames at either
    // end.
    EXPECT_NEAR(raced_[0].at - chosenAt, 5.0f, 0.1f);
  }
}

TEST_F(LevelPagesTest, ALockedLevelStaysOnThePage) {
  OpenLevels("TwoPlayers");
  Press("SelectLevel2");
  // Longer than the five-second countdown, so a race started by mistake would have shown up in
  // raced_.
  RunSeconds(6);
  EXPECT_FALSE(levels_->loadingpanel->activeSelf());
  EXPECT_TRUE(raced_.empty());
  EXPECT_TRUE(levelRoot_->activeInHierarchy());
  EXPECT_EQ(LevelSelection::levelNumber, 2);  // the choice is noted, as the page always did
}

TEST_F(LevelPagesTest, BackButtonsWalkBackToTheGarage) {
  OpenLevels("FourPlayers");
  Press("LevelBack");
  Step();
  EXPECT_FALSE(levelRoot_->activeSelf());
  EXPECT_TRUE(modeRoot_->activeSelf());
  // The switcher in this scene was given no garage page, so what can be checked is that the
  // race-size page closes.
  Press("BackBtn");
  Step();
  EXPECT_FALSE(modeRoot_->activeSelf());
}

// ---------------------------------------------------------------- layout

TEST_F(LevelPagesTest, EverythingKeepsTheSafeMarginAndFitsAThumb) {
  // Seven digits make the coin text wide, which puts the width check below under load. Written
  // before the page opens and reads it.
  engine::Prefs::SetInt(GameEnum::totalCoins, 1234567);
  OpenLevels("TwoPlayers");
  // Pages and overlays are switched on together, though play would not show them so, to have
  // everything laid out and measured in one pass.
  modeRoot_->SetActive(true);
  mode_->bannerLoading->SetActive(true);
  levels_->loadingpanel->SetActive(true);
  RunSeconds(2);

  GameObject& viewport = *Named("Viewport");
  const engine::Rect view = ScreenRect(viewport);
  std::vector<engine::Button*> buttons;
  Named("MenuCanvas")->GetComponentsInChildren(buttons, true);
  // Thirty levels, three race sizes and the two back buttons make 35.
  ASSERT_GE(buttons.size(), 35u);
  for (engine::Button* b : buttons) {
    SCOPED_TRACE(b->gameObject()->name);
    const engine::Rect r = ScreenRect(*b->gameObject());
    EXPECT_GE(r.width, kit::kMinTouch - 0.5f);
    EXPECT_GE(r.height, kit::kMinTouch - 0.5f);
    // Levels scroll: they keep inside the well across, and the well keeps the margin.
    const engine::Rect& bounds = IsUnder(b->gameObject(), &viewport)
                                     ? engine::Rect{view.x, -1e6f, view.width, 2e6f}
                                     : engine::Rect{kit::kSafeMargin, kit::kSafeMargin, 1920 - 2 * kit::kSafeMargin,
                                                    1080 - 2 * kit::kSafeMargin};
    // For a level button the vertical bounds run from -1e6 to 1e6, so rows scrolled out of sight
    // pass and the sideways limits do the work. The half unit absorbs rounding.
    EXPECT_GE(r.x, bounds.x - 0.5f);
    EXPECT_GE(r.y, bounds.y - 0.5f);
    EXPECT_LE(r.x + r.width, bounds.x + bounds.width + 0.5f);
    EXPECT_LE(r.y + r.height, bounds.y + bounds.height + 0.5f);
  }
  EXPECT_GE(view.x, kit::kSafeMargin);
  EXPECT_GE(view.y, kit::kSafeMargin);

  std::vector<engine::Text*> texts;
  Named("MenuCanvas")->GetComponentsInChildren(texts, true);
  for (engine::Text* t : texts) {
    engine::Rect r = t->gameObject()->GetComponent<engine::RectTransform>()->rect();
    // The size the text is really drawn at, after any shrinking to fit. The measurement uses that
    // size, with the rectangle's width as the line limit for wrapping texts alone.
    float size = t->ResolvedFontSize(r);
    engine::Vector2 need = engine::FontLibrary::Get().MeasureText(t->Style(size), t->text, t->wrap ? r.width : 0);
    EXPECT_LE(need.x, r.width + 1) << t->gameObject()->name << " \"" << t->text << "\"";
    EXPECT_LE(need.y, r.height + 1) << t->gameObject()->name << " \"" << t->text << "\"";
    // A text set at 40 may shrink to 30 but no further.
    EXPECT_GE(size, t->fontSize * 0.75f) << t->gameObject()->name << " \"" << t->text << "\" had to shrink a lot";
  }
}

TEST_F(LevelPagesTest, TheLastRowScrollsIntoView) {
  OpenLevels("TwoPlayers");
  const engine::Rect view = ScreenRect(*Named("Viewport"));
  // Measures the button anew on each call, while view is taken once: scrolling moves the buttons
  // and leaves the viewport in place.
  auto inView = [&](int n) {
    const engine::Rect r = ScreenRect(LevelButton(n));
    return r.y >= view.y - 0.5f && r.y + r.height <= view.y + view.height + 0.5f;
  };
  EXPECT_TRUE(inView(1));
  EXPECT_FALSE(inView(30));
  // Position 0 is the bottom end of the scroll range, which brings level 30 in and pushes level 1
  // out.
  Named("Viewport")->GetComponent<engine::ScrollRect>()->SetVerticalNormalizedPosition(0);
  Step();
  EXPECT_TRUE(inView(30));
  EXPECT_FALSE(inView(1));
}

// ---------------------------------------------------------------- pictures

TEST_F(LevelPagesTest, Screenshots) {
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    // On the second pass the engine still holds the first renderer, which UseRenderer destroys by
    // replacing it.
    if (renderer_) engine_->RemoveModule(renderer_.get());
    UseRenderer(w, h);
    engine::Prefs::SetInt(GameEnum::totalCoins, 12500);
    OpenSizes();
    RunSeconds(1);
    Shot("race_size_" + at + ".png");
    Press("TwoPlayers");
    // Written after the page has opened, so the page is switched off and on again to make it read
    // the new progress. Seven open levels also make level 4 playable for the countdown picture.
    engine::Prefs::SetInt(GameEnum::levelUnlocked_twoPlayers, 7);
    levelRoot_->SetActive(false);
    levelRoot_->SetActive(true);
    RunSeconds(3.5);
    Shot("levels_" + at + ".png");
    Press("SelectLevel4");
    // Less than half of the five-second countdown, so the menu scene is still there to be drawn.
    RunSeconds(2.2);
    Shot("countdown_" + at + ".png");
  }
}

}  // namespace
