/*
 * Builds the race interface around a real GameManager and checks its wiring, layout, buttons, pop
 * animations and drawn pixels. Set-up registers an InGame scene made of a plain backdrop, a
 * manager and the race screen; a test loads it on a chosen level, presses buttons or activates
 * panels, and steps frames before checking. Objects are looked up by name, so renaming one in the
 * interface breaks tests here. The time scale, level number and manager instance are static state
 * shared between tests. The icon tests need no scene and inspect pictures and texture counts
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "art/ui/IconArt.hpp"
#include "career/LevelSelection.hpp"
#include "career/RewardManager.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/render/FontLibrary.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/render/Texture.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/CanvasGroup.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "platform/services/ads/AdNetwork.hpp"
#include "platform/services/localization/Localization.hpp"
#include "race/GameManager.hpp"
#include "race/scoreupdate.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RaceScreen.hpp"

using namespace game;
using engine::Color;
using engine::GameObject;
using engine::Ref;

namespace {

// Finds hidden objects as well, which the wiring checks need because most panels start inactive.
// Shown uses the plain Find instead, so for it a hidden object counts as absent.
GameObject* Named(const std::string& name) { return GameObject::FindIncludingInactive(name); }
bool Shown(const std::string& name) { return GameObject::Find(name) != nullptr; }
// Searches depth first, testing each child before going into its own children. The starting object
// is not matched against the name and must not be null; the result is null when nothing below it
// matches.
GameObject* Descendant(GameObject* object, const std::string& name) {
  for (auto& child : object->children()) {
    if (child->name == name) return child.get();
    if (GameObject* found = Descendant(child.get(), name)) return found;
  }
  return nullptr;
}
// The walk starts at the object itself, so an object counts as being under itself. A null object
// gives false.
bool IsUnder(const GameObject* object, const GameObject* ancestor) {
  for (const GameObject* g = object; g; g = g->parentObject())
    if (g == ancestor) return true;
  return false;
}

// A race scene as the game builds it, with the world reduced to a sky and a strip of sand behind the
// interface so screenshots show the interface over something like a race.
class RaceScreenTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first because it provides the engine that the modules and scenes below
    // are attached to.
    UiFixture::SetUp();
    engine::Prefs::Bind(&prefs_);
    engine::Localization::Initialize();
    tweens_ = std::make_unique<engine::TweenModule>(*engine_);
    renderer_ = std::make_unique<engine::Renderer>(1920, 1080);
    engine_->AddModule(renderer_.get());
    GameManager::cameFromMenu = false;
    engine_->RegisterScene("InGame", [this](engine::Scene& s) { Build(s); });
    // A bare scene for the Home button to lead to. It sits at index 3 of the build list below, and
    // InGame at index 4, so reordering that list changes what a load by index opens.
    engine_->RegisterScene("Three", [](engine::Scene& s) { s.CreateObject("MenuPlaceholder"); });
    engine_->SetBuildList({"Zero", "One", "Two", "Three", "InGame"});
  }
  void TearDown() override {
    // The engine was given a raw pointer to the renderer, so the module is removed before the
    // renderer is destroyed. The engine then shuts down while the tween module and the preferences
    // are still there for scene objects to use, and only afterwards do those go away.
    engine_->RemoveModule(renderer_.get());
    engine_->Shutdown();
    renderer_.reset();
    tweens_.reset();
    engine::Prefs::Bind(nullptr);
    engine::Localization::Reset();
    engine::Time::timeScale = 1;
    LevelSelection::levelNumber = 1;
    UiFixture::TearDown();
  }

  void Build(engine::Scene& s) {
    // Runs on each load of InGame, not once per test, so the count tells a reloaded race from one
    // that merely closed its panel. The manager pointer moves to the newest manager at the same
    // time.
    ++builds_;
    BuildStandInWorld(s);
    gm_ = s.CreateObject("GameManager").AddComponent<GameManager>();
    // One level object and one bike are enough here, whatever level number a test asks for. They
    // are in the lists before the first frame runs the manager's start.
    gm_->levels.emplace_back(&s.CreateObject("Level1", nullptr, false));
    gm_->playerBikes.emplace_back(&s.CreateObject("PlayerBike1"));
    BuildRaceScreen(s, *gm_);
  }

  static void BuildStandInWorld(engine::Scene& s) {
    // The sort order of -50 puts this canvas behind the interface. Its colours matter to the pixel
    // tests, which tell a dimmed sky from a clear one by how blue it is.
    engine::Canvas& world = kit::MakeCanvas(s, "StandInWorld", -50);
    GameObject& root = *world.gameObject();
    auto& sky = kit::ImageBox(root, "Sky", kit::Place::Fill(), Color::Hex(0x5EB6F0));
    sky.useGradient = true;
    sky.gradientBottom = Color::Hex(0xFBE3B0);
    auto& dune = kit::ImageBox(root, "Dune", kit::Place::At({0.3f, 0}, {1600, 520}, {0, -160}), Color::Hex(0xE9B872));
    dune.shape = engine::ImageShape::Ellipse;
    auto& dune2 =
        kit::ImageBox(root, "Dune2", kit::Place::At({0.85f, 0}, {1400, 440}, {0, -150}), Color::Hex(0xD9994F));
    dune2.shape = engine::ImageShape::Ellipse;
    auto& sand = kit::ImageBox(root, "Sand", kit::Place::BottomStrip(190), Color::Hex(0xC98A4B));
    sand.useGradient = true;
    sand.gradientBottom = Color::Hex(0xA8713A);
    kit::ImageBox(root, "Edge", kit::Place::BottomStrip(22, 0, 190), Color::Hex(0xF2CD8A));
  }

  // Loads the race scene on a level; the first frame runs the manager's start.
  GameManager& Load(int level, bool start = true) {
    // Set before the scene loads, so that the manager sees the chosen level when it starts. With
    // start false no frame is run, and a test sees the interface just as it was built. The
    // returned reference belongs to this load; once the scene reloads, use the static instance
    // again.
    LevelSelection::levelNumber = level;
    engine_->LoadSceneNow("InGame");
    if (start) Step();
    return *GameManager::_instance;
  }

  void Shot(const std::string& file) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "racescreen";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(renderer_->SaveScreenshot((dir / file).string()));
    // When this variable is set, a second copy goes to the folder it names, created if needed. A
    // failed assertion in this helper records a failure but returns only from the helper, so the
    // calling test carries on.
    if (const char* keep = std::getenv("DIRTLINE_KEEP_SHOTS")) {
      std::filesystem::create_directories(keep);
      ASSERT_TRUE(renderer_->SaveScreenshot(std::string(keep) + "/" + file));
    }
  }
  // A pixel at a canvas position given from the bottom-left (the canvas is the screen at 1920 x 1080).
  Color At(float x, float y) { return renderer_->ReadPixel(static_cast<int>(x), static_cast<int>(1080 - y)); }
  // How many pixels of a canvas box (every fourth one each way) are of a kind: for shapes that turn or have holes.
  int Count(float left, float bottom, float right, float top, const std::function<bool(Color)>& is) {
    // Left and bottom are included, right and top are not. A box from 410 to 480 and 940 to 1005
    // gives 18 columns by 17 rows, 306 samples, so a demand for more than 40 means roughly an
    // eighth of the box.
    int n = 0;
    for (float y = bottom; y < top; y += 4)
      for (float x = left; x < right; x += 4) n += is(At(x, y)) ? 1 : 0;
    return n;
  }

  engine::Vector2 CentreOf(const std::string& name) {
    // Works for hidden objects too, but the name must exist and the object must have a
    // RectTransform, as neither is checked.
    return Named(name)->GetComponent<engine::RectTransform>()->ScreenCenter();
  }

  // Each test gets a fresh store, so saved coins or help flags don't carry over between tests.
  // Within one test it outlives scene reloads. It is bound by address, hence the unbinding in
  // TearDown.
  engine::PrefsStore prefs_;
  std::unique_ptr<engine::TweenModule> tweens_;
  std::unique_ptr<engine::Renderer> renderer_;
  GameManager* gm_ = nullptr;
  int builds_ = 0;
};

// ---------------------------------------------------------------- wiring

TEST_F(RaceScreenTest, FillsEveryInterfaceFieldWithObjectsNamedAfterIt) {
  // No frame is run, so the shown and hidden states below are those the builder set, before the
  // manager's start can change them.
  GameManager& gm = Load(2, false);
  struct Case {
    const char* name;
    GameObject* object;
    bool shownAtStart;
  };
  const std::vector<Case> cases = {
      {"topBarUI", gm.topBarUI.get(), true},        {"raceCountDownPopup", gm.raceCountDownPopup.get(), false},
      {"PausePannel", gm.PausePannel.get(), false}, {"snowPanel", gm.snowPanel.get(), false},
      {"helpImg", gm.helpImg.get(), false},         {"ObjPanel", gm.ObjPanel.get(), false},
      {"loading", gm.loading.get(), false},         {"bikeRewardPanel", gm.bikeRewardPanel.get(), false},
      {"PerformStunts", gm.stuntBtn.get(), false},  {"resettingImg", gm.resettingImg.get(), false},
      {"coinScore", gm.coinScore.get(), false},     {"accelerateUi", gm.accelerateUi.get(), false},
      {"stuntTut", gm.stuntTut.get(), false},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.object, nullptr) << c.name;
    EXPECT_EQ(c.object->name, c.name);
    // This reads the object's own flag, which stays meaningful even when a parent is hidden.
    EXPECT_EQ(c.object->activeSelf(), c.shownAtStart) << c.name;
    // Looks the name up across the scene and compares pointers: a second object of that name found
    // first would give a different address.
    EXPECT_EQ(Named(c.name), c.object) << c.name << " is not the only object of its name";
  }

  ASSERT_TRUE(gm.Levelnumber);
  EXPECT_EQ(gm.Levelnumber->gameObject()->name, "Levelnumber");
  EXPECT_TRUE(IsUnder(gm.Levelnumber->gameObject(), gm.topBarUI.get()));
  ASSERT_TRUE(gm.raceCountDownTxt);
  EXPECT_EQ(gm.raceCountDownTxt->gameObject()->name, "raceCountDownTxt");
  EXPECT_TRUE(IsUnder(gm.raceCountDownTxt->gameObject(), gm.raceCountDownPopup.get()));
  ASSERT_TRUE(gm.rewardBike);
  EXPECT_EQ(gm.rewardBike->gameObject()->name, "rewardBike");
  EXPECT_TRUE(IsUnder(gm.rewardBike->gameObject(), gm.bikeRewardPanel.get()));
  EXPECT_TRUE(gm.rewardBike->sprite);  // a stand-in until the finish line sets the offered bike
  EXPECT_TRUE(IsUnder(Named("ObjectiveText"), gm.ObjPanel.get()));
  ASSERT_NE(Named("ObjectiveText")->GetComponent<engine::Text>(), nullptr);

  ASSERT_TRUE(scoreupdate::instance);
  ASSERT_TRUE(scoreupdate::instance->CoinText);
  EXPECT_EQ(scoreupdate::instance->CoinText->gameObject()->name, "CoinText");
  EXPECT_TRUE(IsUnder(scoreupdate::instance->CoinText->gameObject(), gm.topBarUI.get()));
}

TEST_F(RaceScreenTest, EveryButtonSitsInItsPanelAndIsBigEnoughForAThumb) {
  GameManager& gm = Load(2, false);
  struct Case {
    const char* button;
    GameObject* panel;
    const char* caption;  // nullptr: an icon alone
  };
  const std::vector<Case> cases = {
      {"Pausefunc", gm.topBarUI.get(), nullptr},
      {"Resume", gm.PausePannel.get(), "RESUME"},
      {"Reset", gm.PausePannel.get(), "RETRY"},
      {"Home", gm.PausePannel.get(), "HOME"},
      {"RewardedAdForSnowLevel", gm.snowPanel.get(), "WATCH"},
      {"AfterSnowLevelCheck", gm.snowPanel.get(), "NO THANKS"},
      {"HelpContinueClick", gm.helpImg.get(), "CONTINUE"},
      {"OkObj", gm.ObjPanel.get(), "OK"},
      {"WatchAdBike", gm.bikeRewardPanel.get(), "WATCH"},
      {"CloseRewardPanel", gm.bikeRewardPanel.get(), "NO THANKS"},
      {"PerformStunts", gm.stuntBtn.get(), "FLIP"},
  };
  for (const Case& c : cases) {
    // Most of these buttons sit in hidden panels, so the lookup has to include inactive objects.
    GameObject* b = Named(c.button);
    ASSERT_NE(b, nullptr) << c.button;
    ASSERT_NE(b->GetComponent<engine::Button>(), nullptr) << c.button;
    EXPECT_TRUE(IsUnder(b, c.panel)) << c.button;
    engine::Vector2 size = b->GetComponent<engine::RectTransform>()->size();
    EXPECT_GE(size.x, kit::kMinTouch) << c.button;
    EXPECT_GE(size.y, kit::kMinTouch) << c.button;
    // An icon button must have no Label anywhere below it, so the search covers all depths rather
    // than direct children alone.
    GameObject* label = Descendant(b, "Label");
    if (c.caption) {
      ASSERT_NE(label, nullptr) << c.button;
      EXPECT_EQ(label->GetComponent<engine::Text>()->text, c.caption);
    } else {
      EXPECT_EQ(label, nullptr) << c.button;
    }
  }
}

TEST_F(RaceScreenTest, EverythingOnScreenKeepsTheSafeMarginAndEveryTextFitsItsBox) {
  GameManager& gm = Load(2, false);
  // Everything is switched on together so that one layout pass gives each panel real sizes. The
  // panels overlap, which does no harm because only boxes and text are measured, not pixels.
  for (auto* panel : {gm.PausePannel.get(), gm.snowPanel.get(), gm.helpImg.get(), gm.ObjPanel.get(),
                      gm.bikeRewardPanel.get(), gm.loading.get(), gm.stuntBtn.get(), gm.resettingImg.get(),
                      gm.coinScore.get(), gm.accelerateUi.get(), gm.stuntTut.get(), gm.raceCountDownPopup.get()})
    panel->SetActive(true);
  Step();           // lays the canvases out
  // A panel caught in mid-pop is drawn smaller than its final size, which would pull its button
  // corners inwards and hide a margin that is too thin.
  RunSeconds(0.6);  // pops finished

  std::vector<engine::Text*> texts;
  std::vector<engine::Button*> buttons;
  for (const char* canvas : {"RaceScreen", "LoadingScreen"}) {
    Named(canvas)->GetComponentsInChildren(texts, true);
    Named(canvas)->GetComponentsInChildren(buttons, true);
  }
  // Guards against an empty pass: if the lookup found few or no texts, the loop below would
  // succeed without testing much. The button count below does the same job.
  ASSERT_GT(texts.size(), 20u);
  for (engine::Text* t : texts) {
    if (t->gameObject() == gm.raceCountDownTxt->gameObject()) continue;  // grows past everything on purpose
    auto* rt = t->gameObject()->GetComponent<engine::RectTransform>();
    engine::Rect r = rt->rect();
    float size = t->ResolvedFontSize(r);
    // Wrapped text is measured at the width of its box, other text with a width of 0 for no
    // wrapping. One unit of slack absorbs rounding. The font may shrink to fit, but to no less
    // than three quarters: a size of 40 must stay at 30 or more.
    engine::Vector2 need = engine::FontLibrary::Get().MeasureText(t->Style(size), t->text, t->wrap ? r.width : 0);
    EXPECT_LE(need.x, r.width + 1) << t->gameObject()->name << " \"" << t->text << "\"";
    EXPECT_LE(need.y, r.height + 1) << t->gameObject()->name << " \"" << t->text << "\"";
    EXPECT_GE(size, t->fontSize * 0.75f) << t->gameObject()->name << " had to shrink a lot: give it room";
  }
  ASSERT_GT(buttons.size(), 10u);
  for (engine::Button* b : buttons) {
    engine::Vector2 corners[4];
    // Corner 0 is used as the bottom-left and corner 2 as the top-right, so these two are enough
    // to test all four sides. Half a pixel is allowed for rounding.
    b->gameObject()->GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
    EXPECT_GE(corners[0].x, kit::kSafeMargin - 0.5f) << b->gameObject()->name;
    EXPECT_GE(corners[0].y, kit::kSafeMargin - 0.5f) << b->gameObject()->name;
    EXPECT_LE(corners[2].x, 1920 - kit::kSafeMargin + 0.5f) << b->gameObject()->name;
    EXPECT_LE(corners[2].y, 1080 - kit::kSafeMargin + 0.5f) << b->gameObject()->name;
  }
}

TEST_F(RaceScreenTest, TheInRaceWidgetsLeaveTheControlCornersFree) {
  GameManager& gm = Load(2, false);
  // The leans take the bottom-left, throttle and brake the bottom-right: 560 x 300 each.
  const engine::Rect leftCorner{0, 0, 560, 300}, rightCorner{1920 - 560, 0, 560, 300};
  for (auto* widget :
       {gm.stuntBtn.get(), gm.accelerateUi.get(), gm.stuntTut.get(), gm.coinScore.get(), gm.resettingImg.get()}) {
    widget->SetActive(true);
    // A newly activated widget needs a frame of layout before its corners can be read. Widgets
    // stay active as the loop goes on.
    Step();
    engine::Vector2 c[4];
    widget->GetComponent<engine::RectTransform>()->GetScreenCorners(c);
    for (engine::Rect corner : {leftCorner, rightCorner}) {
      // Being clear on one side is enough: left of the corner, right of it, or above it. The right
      // corner starts at x 1360, so a widget spanning 1300 to 1400 passes only if its bottom is at
      // 300 or higher. Below needs no test, as the corners touch the bottom of the screen.
      bool apart = c[2].x <= corner.x || c[0].x >= corner.x + corner.width || c[0].y >= corner.y + corner.height;
      EXPECT_TRUE(apart) << widget->name;
    }
  }
}

// ---------------------------------------------------------------- buttons

TEST_F(RaceScreenTest, PauseOpensThePausePanelAndStopsTimeAndResumeClosesIt) {
  Load(2);
  ASSERT_TRUE(engine::Ui::PressByName("Pausefunc"));
  EXPECT_TRUE(Shown("PausePannel"));
  EXPECT_EQ(engine::Time::timeScale, 0);
  RunSeconds(0.5);
  ASSERT_TRUE(engine::Ui::PressByName("Resume"));
  EXPECT_FALSE(Shown("PausePannel"));
  EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(RaceScreenTest, TappingThePauseButtonPausesAndTheOpenPanelCatchesTapsBehindIt) {
  Load(2);
  Tap(CentreOf("Pausefunc"));
  ASSERT_TRUE(Shown("PausePannel"));
  // Pausing would write 0 and resuming 1, so 0.5 is a value that neither would leave behind.
  engine::Time::timeScale = 0.5f;  // marks whether the pause button behind the panel runs again
  Tap(CentreOf("Pausefunc"));
  EXPECT_EQ(engine::Time::timeScale, 0.5f);
  // Lets the card finish its pop, so that the tap lands on a Resume button at its final place and
  // size.
  RunSeconds(0.5);
  Tap(CentreOf("Resume"));
  EXPECT_FALSE(Shown("PausePannel"));
  EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(RaceScreenTest, EachButtonRunsTheOperationItIsNamedAfter) {
  struct Case {
    const char* button;
    int level;
    // May be null when loading the level is enough to show the button, as with the snow offer on
    // level 3.
    std::function<void(GameManager&)> open;  // what shows the button
    std::function<void(GameManager&)> expect;
  };
  const std::vector<Case> cases = {
      {"OkObj", 1, [this](GameManager&) { RunSeconds(5.5); },  // OK shows once the objective is typed
       [](GameManager&) {
         EXPECT_FALSE(Shown("ObjPanel"));
         EXPECT_TRUE(Shown("raceCountDownPopup"));
       }},
      {"AfterSnowLevelCheck", 3, nullptr,
       [](GameManager& gm) {
         EXPECT_FALSE(Shown("snowPanel"));
         EXPECT_TRUE(Shown("raceCountDownPopup"));
         EXPECT_FALSE(gm.isSnowLevelGranted);
       }},
      {"HelpContinueClick", 2, [](GameManager& gm) { gm.helpImg->SetActive(true); },
       [](GameManager&) {
         EXPECT_FALSE(Shown("helpImg"));
         EXPECT_EQ(engine::Prefs::GetString("help"), "false");
       }},
      {"PerformStunts", 1,
       [](GameManager& gm) {
         gm.stuntBtn->SetActive(true);
         gm.ShowStuntTut();
       },
       [](GameManager&) {
         EXPECT_FALSE(Shown("stuntTut"));
         EXPECT_EQ(engine::Time::timeScale, 1);
       }},
      {"CloseRewardPanel", 2, [](GameManager& gm) { gm.bikeRewardPanel->SetActive(true); },
       [](GameManager&) { EXPECT_FALSE(Shown("bikeRewardPanel")); }},
      {"WatchAdBike", 2, [](GameManager& gm) { gm.bikeRewardPanel->SetActive(true); },
       [](GameManager&) { EXPECT_FALSE(Shown("bikeRewardPanel")); }},
      {"Home", 2, [](GameManager& gm) { gm.Pausefunc(); },
       [](GameManager&) {
         EXPECT_TRUE(Shown("loading"));  // covers the wait for the menu
         EXPECT_EQ(engine::Time::timeScale, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each case gets a newly loaded scene, but they share one preferences store, so the help flag
    // written by HelpContinueClick is still set for the cases after it.
    GameManager& gm = Load(c.level);
    if (c.open) c.open(gm);
    ASSERT_TRUE(engine::Ui::PressByName(c.button));
    c.expect(gm);
    // Undoes a time scale a case may have left changed, so that the next one runs its seconds at
    // normal speed.
    engine::Time::timeScale = 1;
  }
}

TEST_F(RaceScreenTest, WithNoVideoReadyTheSnowOfferSaysSoForAFewSecondsAndTheRiderCanStillGoOn) {
  // The ad network is one shared object, so it is reset before use as well as at the end, and
  // starts here with nothing loaded.
  engine::AdNetwork::ResetForTests();
  engine::AdSettings ads;
  ads.sdkKey = "key";
  ads.rewardedUnit = "test-rewarded";
  ads.fillRate = 1;
  // Equal bounds fix the loading time at half a second, and a fill rate of 1 makes the load
  // succeed. That is why a wait of 0.6 seconds further down is enough for the video to be ready.
  ads.minLatency = ads.maxLatency = 0.5;
  engine::AdNetwork::Get().Configure(ads);
  Load(3);
  // The scene built here has no reward manager of its own, so the test adds one and gives it a
  // frame to start.
  auto* rewards = scene().CreateObject("RewardManager").AddComponent<RewardManager>();
  Step();
  ASSERT_TRUE(Shown("snowPanel"));
  EXPECT_FALSE(Shown("NoVideo"));

  ASSERT_TRUE(engine::Ui::PressByName("RewardedAdForSnowLevel"));
  EXPECT_TRUE(Shown("NoVideo"));
  EXPECT_NE(rewards->_ID, 22);  // no ad asked for
  RunSeconds(0.5);
  Shot("race_snow_no_video.png");
  // Half a second has already passed, so the message is checked at 2.5 seconds and must still be
  // there. After another 0.6 it is at 3.1 seconds and must be gone, which pins its life between
  // those two times.
  RunSeconds(2);
  EXPECT_TRUE(Shown("NoVideo"));
  RunSeconds(0.6);
  EXPECT_FALSE(Shown("NoVideo"));
  EXPECT_TRUE(Shown("snowPanel"));

  engine::AdNetwork::Get().Load("test-rewarded");
  RunSeconds(0.6);
  ASSERT_TRUE(engine::AdNetwork::Get().IsReady("test-rewarded"));
  ASSERT_TRUE(engine::Ui::PressByName("RewardedAdForSnowLevel"));
  EXPECT_EQ(rewards->_ID, 22);  // with a video ready the offer goes its usual way
  EXPECT_FALSE(Shown("NoVideo"));

  ASSERT_TRUE(engine::Ui::PressByName("AfterSnowLevelCheck"));
  EXPECT_FALSE(Shown("snowPanel"));
  EXPECT_TRUE(Shown("raceCountDownPopup"));
  engine::AdNetwork::ResetForTests();
}

TEST_F(RaceScreenTest, RetryReloadsTheRace) {
  // The manager returned here does not survive the retry, so the checks below go through the
  // static instance and the scene's names. Two builds are expected: one from this load and one
  // from the retry.
  Load(2).Pausefunc();
  ASSERT_TRUE(engine::Ui::PressByName("Reset"));
  Step(2);
  EXPECT_EQ(builds_, 2);
  ASSERT_TRUE(GameManager::_instance);
  EXPECT_FALSE(Shown("PausePannel"));
  EXPECT_TRUE(Shown("topBarUI"));
}

TEST_F(RaceScreenTest, TheTopBarShowsTheLevelAndTheStoredCoins) {
  // Stored before the scene loads, so the coin text has the value to read when it comes up.
  engine::Prefs::SetInt("Mycoins", 1200);
  GameManager& gm = Load(4);
  Step();
  EXPECT_EQ(gm.Levelnumber->text, "4");
  EXPECT_EQ(engine::Ui::DisplayedText("CoinText"), "1200");
}

// ---------------------------------------------------------------- motion

TEST_F(RaceScreenTest, PanelsPopInEvenWhileTheGameIsPaused) {
  Load(2);
  engine::Ui::PressByName("Pausefunc");
  // Takes the panel's first child to be the card that pops, so a child inserted ahead of it would
  // make this test measure the wrong object. The reference stays good because the scene is not
  // reloaded.
  GameObject& card = Named("PausePannel")->transform().GetChild(0)->gameObject();
  Step();
  EXPECT_LT(card.transform().localScale.x, 0.6f);
  RunSeconds(0.5);
  EXPECT_NEAR(card.transform().localScale.x, 1.0f, 1e-3f);
  // Hidden halfway through a pop and shown again, it pops from the start and ends at full size.
  engine::Ui::PressByName("Resume");
  engine::Ui::PressByName("Pausefunc");
  // Three frames are too few for the pop to finish. Hiding the panel must then put the card at
  // exactly full size, or the next pop would begin from a half-grown scale.
  Step(3);
  engine::Ui::PressByName("Resume");
  EXPECT_EQ(card.transform().localScale.x, 1.0f);
  engine::Ui::PressByName("Pausefunc");
  RunSeconds(0.5);
  EXPECT_NEAR(card.transform().localScale.x, 1.0f, 1e-3f);
}

// ---------------------------------------------------------------- icons

TEST(RaceScreenIcons, EveryIconHasAShapeAndTheCoinIsGold) {
  using game::IconKind;
  // The kinds are listed by hand, so a new icon has to be added here to be tested. None is left
  // out because it has no picture, as the sprite test below shows.
  for (IconKind kind :
       {IconKind::Pause, IconKind::Play, IconKind::Retry, IconKind::Home, IconKind::Coin, IconKind::Lock,
        IconKind::Star, IconKind::Video, IconKind::Close, IconKind::Snowflake, IconKind::Arrow, IconKind::ArrowUp,
        IconKind::ArrowDown, IconKind::ArrowLeft, IconKind::Spinner, IconKind::Bike}) {
    engine::Pixmap pm = game::IconArt::Draw(kind);
    int covered = 0, border = 0;
    for (int y = 0; y < pm.height(); ++y)
      for (int x = 0; x < pm.width(); ++x) {
        float a = pm.GetPixel(x, y).a;
        if (a > 0.5f) ++covered;
        // Even faint paint, above 5 percent opacity, counts in the outer four pixels, while the
        // covered count needs more than half opacity. In a picture of 256 x 256 the shares below
        // would ask for between 3277 and 58982 covered pixels.
        if ((x < 4 || y < 4 || x >= pm.width() - 4 || y >= pm.height() - 4) && a > 0.05f) ++border;
      }
    float share = static_cast<float>(covered) / static_cast<float>(pm.width() * pm.height());
    EXPECT_GT(share, 0.05f) << static_cast<int>(kind);
    EXPECT_LT(share, 0.9f) << static_cast<int>(kind);
    EXPECT_EQ(border, 0) << static_cast<int>(kind) << " touches the edge of its picture";
    EXPECT_NEAR(game::IconArt::Aspect(kind), static_cast<float>(pm.width()) / pm.height(), 1e-4f);
  }
  // These sample points are fixed pixel positions, so drawing the icons at another size would move
  // them off the parts they test.
  Color centre = game::IconArt::Draw(IconKind::Coin).GetPixel(128, 60);
  EXPECT_GT(centre.r, 0.9f);
  EXPECT_GT(centre.g, 0.65f);
  EXPECT_LT(centre.b, 0.4f);
  // The home's door and the lock's keyhole are holes, not painted shapes.
  EXPECT_LT(game::IconArt::Draw(IconKind::Home).GetPixel(128, 200).a, 0.05f);
  EXPECT_LT(game::IconArt::Draw(IconKind::Lock).GetPixel(128, 166).a, 0.05f);
}

TEST(RaceScreenIcons, SpritesAreSharedWhileShownAndReleasedAfter) {
  // Compared again after the block, when the sprites have gone out of scope. The counts match only
  // if nothing, such as a lookup table inside the icon code, keeps the textures alive.
  std::size_t before = engine::Texture::LiveCount();
  {
    engine::Sprite a = game::IconArt::Get(game::IconKind::Star);
    engine::Sprite b = game::IconArt::Get(game::IconKind::Star);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_NE(a.texture, game::IconArt::Get(game::IconKind::Close).texture);
    EXPECT_FALSE(game::IconArt::Get(game::IconKind::None));
  }
  EXPECT_EQ(engine::Texture::LiveCount(), before);
}

// ---------------------------------------------------------------- screenshots

TEST_F(RaceScreenTest, ScreenshotCountdownUnderTheTopBar) {
  engine::Prefs::SetInt("Mycoins", 2450);
  Load(2);
  RunSeconds(0.52);
  ASSERT_EQ(gm_->raceCountDownTxt->text, "3");
  Shot("race_countdown.png");
  // The caption's yellow in the middle, the top bar's dark badge top-left, the orange of nothing else.
  int yellow = 0;
  // Scans one row at y 630, 100 samples two pixels apart, because a single point could fall in a
  // gap of the digit.
  for (int x = 860; x < 1060; x += 2) {
    Color c = At(static_cast<float>(x), 540 + 90);
    if (c.r > 0.9f && c.g > 0.7f && c.b < 0.4f) ++yellow;
  }
  EXPECT_GT(yellow, 5);
  Color badge = At(48 + 150, 1080 - 48 - 100);
  EXPECT_LT(badge.r, 0.25f);
  EXPECT_EQ(engine::Ui::DisplayedText("CoinText"), "2450");
}

TEST_F(RaceScreenTest, ScreenshotPausePanel) {
  Load(2);
  RunSeconds(6);  // past the countdown
  engine::Ui::PressByName("Pausefunc");
  RunSeconds(0.5);
  Shot("race_pause.png");
  // Dimmed world outside the card, dark card, orange resume button, red home button.
  Color sky = At(200, 600);
  // The clear sky's blue runs from 0.94 at the top to 0.69 at the bottom, so a value under 0.6
  // shows that the panel dims what is behind it.
  EXPECT_LT(sky.b, 0.6f);
  Color card = At(960 - 320, 540);
  EXPECT_LT(card.r, 0.2f);
  // Points are written as offsets from the screen centre at 960, 540. This one is 810, 666, and
  // the home button's below is 810, 314.
  Color resume = At(960 - 150, 540 + 106 + 20);
  EXPECT_GT(resume.r, 0.9f);
  EXPECT_GT(resume.g, 0.45f);
  Color home = At(960 - 150, 540 - 246 + 20);
  EXPECT_GT(home.r, 0.75f);
  EXPECT_LT(home.g, 0.45f);
}

TEST_F(RaceScreenTest, ScreenshotSnowOffer) {
  Load(3);
  RunSeconds(0.5);
  ASSERT_TRUE(Shown("snowPanel"));
  Shot("race_snow_offer.png");
  Color header = At(960, 540 + 400 - 70);
  EXPECT_GT(header.b, 0.75f);
  EXPECT_GT(header.g, 0.6f);
}

TEST_F(RaceScreenTest, ScreenshotBikeReward) {
  GameManager& gm = Load(2);
  RunSeconds(6);
  gm.bikeRewardPanel->SetActive(true);
  RunSeconds(0.5);
  Shot("race_bike_reward.png");
  // Mirrored points on the two buttons: 605, 270 on the left one and 1315, 270 on the right one.
  Color watch = At(960 - 205 - 150, 540 - 290 + 20);
  EXPECT_GT(watch.r, 0.9f);
  Color close = At(960 + 205 + 150, 540 - 290 + 20);
  EXPECT_GT(close.b, 0.7f);
}

namespace shade {
// The ranges overlap in places: red 0.95, green 0.7, blue 0.2 passes as both orange and gold. A
// match therefore shows that a fitting colour is there, not that the other one is absent.
bool Orange(Color c) { return c.r > 0.85f && c.g > 0.35f && c.g < 0.75f && c.b < 0.3f; }
bool Gold(Color c) { return c.r > 0.9f && c.g > 0.65f && c.b < 0.4f; }
bool Blue(Color c) { return c.r < 0.4f && c.b > 0.7f; }
bool Red(Color c) { return c.r > 0.75f && c.g < 0.45f && c.b < 0.45f; }
bool Green(Color c) { return c.r < 0.4f && c.g > 0.6f && c.b < 0.6f; }
bool Dark(Color c) { return c.r < 0.2f && c.g < 0.25f && c.b < 0.4f; }  // panels, pills, the loading screen
bool White(Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }
}  // namespace shade

TEST_F(RaceScreenTest, ScreenshotLevelOneObjectiveAndHints) {
  GameManager& gm = Load(1);
  RunSeconds(5.5);  // typed out, OK shown
  Shot("race_objective.png");
  // The objective card over the dimmed world: orange header, gold star, dark body, orange OK button.
  EXPECT_LT(At(200, 600).b, 0.6f);
  EXPECT_TRUE(shade::Orange(At(600, 820)));
  EXPECT_TRUE(shade::Gold(At(960, 710)));
  EXPECT_TRUE(shade::Dark(At(560, 300)));
  EXPECT_TRUE(shade::Orange(At(830, 300)));

  // Called directly rather than through the button. It closes the objective and starts the
  // countdown, which the six seconds after it outlast, so no popup covers the hints.
  gm.OkObj();
  RunSeconds(6);
  for (auto* hint :
       {gm.accelerateUi.get(), gm.stuntBtn.get(), gm.stuntTut.get(), gm.coinScore.get(), gm.resettingImg.get()})
    hint->SetActive(true);
  RunSeconds(0.5);
  Shot("race_hints.png");
  // Nothing dims the world now; each hint is where the thumb needs it.
  EXPECT_GT(At(200, 600).b, 0.7f);
  EXPECT_GT(Count(410, 940, 480, 1005, shade::Gold), 40) << "top bar's coin";
  EXPECT_TRUE(shade::Dark(At(1350, 515))) << "HOLD TO ACCELERATE bubble";
  EXPECT_TRUE(shade::Gold(At(1737, 390))) << "its arrow down to the throttle";
  EXPECT_TRUE(shade::Dark(At(1000, 695))) << "TAP TO FLIP bubble";
  EXPECT_TRUE(shade::Gold(At(1180, 585))) << "its arrow down to the stunt button";
  EXPECT_TRUE(shade::Orange(At(1100, 415))) << "stunt button";
  EXPECT_GT(Count(432, 838, 500, 906, shade::Gold), 40) << "+100 coin";
  EXPECT_TRUE(shade::Dark(At(1225, 840))) << "RESETTING pill";
  // The arrow turns, so its pixels at a given moment are not fixed. Out of 361 samples, more than
  // 10 are enough to show that it is there.
  EXPECT_GT(Count(655, 805, 730, 880, shade::Orange), 10) << "RESETTING pill's turning arrow";

  gm.helpImg->SetActive(true);
  RunSeconds(0.5);
  Shot("race_help.png");
  // Green header, one coloured tile a line (throttle, lean, flip), orange CONTINUE.
  EXPECT_TRUE(shade::Green(At(560, 880)));
  EXPECT_TRUE(shade::Orange(At(552, 710)));
  EXPECT_TRUE(shade::Blue(At(552, 570)));
  EXPECT_TRUE(shade::Red(At(552, 430)));
  EXPECT_TRUE(shade::Orange(At(770, 260)));

  // The help panel goes first, but the hints switched on earlier stay active, so the loading
  // screen has them to cover as well as the top bar.
  gm.helpImg->SetActive(false);
  gm.loading->SetActive(true);
  RunSeconds(0.3);
  Shot("race_loading.png");
  // The loading screen covers everything, the top bar too; a spinner and a white caption on it.
  for (auto [x, y] : {std::pair{200.f, 600.f}, {1800.f, 100.f}, {1400.f, 540.f}})
    EXPECT_TRUE(shade::Dark(At(x, y))) << x << ", " << y;
  // The same box held more than 40 gold samples before, so zero now shows that the loading screen
  // is drawn over the top bar.
  EXPECT_EQ(Count(410, 940, 480, 1005, shade::Gold), 0) << "top bar's coin";
  EXPECT_GT(Count(885, 545, 1035, 695, shade::Orange), 10) << "spinner";
  EXPECT_GT(Count(610, 405, 1310, 515, shade::White), 50) << "LOADING...";
}

}  // namespace
