/*
 * Loads a small race scene built in code and drives GameManager through the start of a race,
 * pausing, the choice of level and bike, stunts, coins and leaving. Load sets the level number,
 * loads "InGame", which runs Build, and steps one frame. Whatever else a test wants to choose,
 * such as cameFromMenu, carIndex, levelCount or beforeWake, has to be set before that call. The
 * menu choices are static and outlive a scene, so SetUp puts them back for each test. The race and
 * the stunts are fakes that only record being called, which lets the tests check when the race
 * starts without running one.
 */
#include <gtest/gtest.h>

#include <limits>

#include "career/LevelSelection.hpp"
#include "career/ModeSelection.hpp"
#include "career/Upgrade.hpp"
#include "menu/AudioClipManager.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/audio/AudioSystem.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "race/GameManager.hpp"
#include "race/LevelData.hpp"
#include "race/RaceManager.hpp"
#include "race/SmoothFollow.hpp"
#include "race/StuntController.hpp"
#include "race/scoreupdate.hpp"
#include "support/EngineFixture.hpp"

using namespace game;
using engine::GameObject;
using engine::Ref;

namespace {

// Stands in for the real race. Its Awake replaces the base one and so has to publish _instance
// itself, or race() would have nothing to return.
class FakeRaceManager : public RaceManager {
 public:
  void Awake() override { _instance = this; }
  void StartRace() override {
    isRaceStarted = true;
    startedAt.push_back(engine::Time::time);
  }
  // One entry per StartRace call: the size tells how often the race was started, the values at
  // what game time.
  std::vector<float> startedAt;
};

// Counts the stunts asked for instead of performing them.
class FakeStunts : public StuntController {
 public:
  void PerformRandomStunt() override { ++stunts; }
  int stunts = 0;
};

// The sound itself does not matter; tests find what was played by the clip's name in the audio
// events.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
  return engine::AudioClip::Create(name, std::vector<float>(500, 0.1f), 1, 1000);
}

class GameManagerTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Saved values go to the fixture's own store, which starts empty for each test. TearDown
    // unbinds it before the store is destroyed.
    engine::Prefs::Bind(&prefs_);
    audio_ = std::make_unique<engine::AudioSystem>(engine::AudioBackend::Headless);
    tweens_ = std::make_unique<engine::TweenModule>();
    GameManager::cameFromMenu = false;
    LevelSelection::levelNumber = 1;
    ModeSelection::noOfRacers = ModeSelection::NoOfRacers::two;
    Upgrade::carIndex = 0;
    // The lambda runs at each load, not here, so Build sees the values that levelCount,
    // sceneBikeNumber and beforeWake have at that moment.
    engine_->RegisterScene("InGame", [this](engine::Scene& s) { Build(s); });
    // The position in this list is the build index: "Three" gets 3, where Home is expected to
    // lead, and "InGame" gets 4.
    engine_->SetBuildList({"Zero", "One", "Two", "Three", "InGame"});
    engine_->RegisterScene("Three", [](engine::Scene& s) { s.CreateObject("MenuPlaceholder"); });
  }
  void TearDown() override {
    // The engine goes first, while the tween and audio systems its objects may use still exist.
    engine_->Shutdown();
    tweens_.reset();
    audio_.reset();
    engine::Prefs::Bind(nullptr);
    // Pausing and the stunt hint set the time scale to 0, and a test may end that way; the next
    // one needs time to run.
    engine::Time::timeScale = 1;
    EngineFixture::TearDown();
  }

  // Panels are created hidden unless asked otherwise, so one found active was opened by the code
  // under test.
  GameObject& Panel(engine::Scene& s, const char* name, bool active = false) { return s.CreateObject(name, nullptr, active); }

  void Build(engine::Scene& s) {
    auto& root = s.CreateObject("GameManager");
    auto* gm = root.AddComponent<GameManager>();
    s.CreateObject("RaceManager").AddComponent<FakeRaceManager>();
    auto& clips = s.CreateObject("AudioClipManager");
    auto* list = clips.AddComponent<AudioClipManager>();
    // The order counts because sounds are picked by index: "beep" is number 2, the one expected at
    // GO.
    for (const char* n : {"menu", "click", "beep", "won", "lost", "crash"}) list->Sounds.push_back(Clip(n));
    for (int i = 1; i <= levelCount; ++i) {
      // Levels wait hidden, so only the chosen one wakes and switches its scenery.
      auto& level = s.CreateObject("Level" + std::to_string(i), nullptr, false);
      // Multiples of three get theme 2, the others 1 when odd and 0 when even: levels 1 to 6 give
      // 1, 0, 2, 0, 1, 2. Theme 2 must switch on the snow scenery.
      level.AddComponent<LevelData>()->theme = static_cast<LevelData::Theme>(i % 3 == 0 ? 2 : i % 2);
      // levels counts from 0, so Level1 is at index 0 and the index is one less than the level
      // number.
      gm->levels.emplace_back(&level);
    }
    for (int i = 0; i < 3; ++i) {
      auto& bike = s.CreateObject("PlayerBike" + std::to_string(i));
      // Each bike has its own counter, so a stunt can be traced to the current bike.
      bike.AddComponent<FakeStunts>();
      gm->playerBikes.emplace_back(&bike);
    }
    gm->bikeNumber = sceneBikeNumber;
    gm->PausePannel = &Panel(s, "PausePannel");
    gm->snowPanel = &Panel(s, "snowPanel");
    gm->ObjPanel = &Panel(s, "ObjPanel");
    gm->stuntTut = &Panel(s, "stuntTut");
    // Starts visible because one test checks that the throttle hides it.
    gm->accelerateUi = &Panel(s, "accelerateUi", true);
    gm->coinScore = &Panel(s, "coinScore");
    gm->raceCountDownPopup = &Panel(s, "raceCountDownPopup");
    gm->desertTheme = &Panel(s, "desertTheme");
    gm->greenTheme = &Panel(s, "greenTheme");
    gm->snowTheme = &Panel(s, "snowTheme");
    gm->snowParticleEffect = &Panel(s, "snowParticleEffect");
    auto& caption = s.CreateObject("raceCountDownTxt", &gm->raceCountDownPopup->transform());
    gm->raceCountDownTxt = caption.AddComponent<engine::Text>();
    auto& label = s.CreateObject("Levelnumber");
    gm->Levelnumber = label.AddComponent<engine::Text>();
    // One source for each of the captions 3, 2, 1 and GO. They are created active, so finding them
    // hidden after loading shows that GameManager hid them.
    for (int i = 0; i < 4; ++i) {
      auto& src = s.CreateObject("contdown" + std::to_string(i));
      auto* a = src.AddComponent<engine::AudioSource>();
      a->clip = Clip("count" + std::to_string(i));
      gm->contdown.emplace_back(a);
    }
    auto& riding = s.CreateObject("riding", nullptr, false);
    gm->Gplaysound.emplace_back(riding.AddComponent<engine::AudioSource>());
    auto& voice = s.CreateObject("engagingVoiceClip");
    gm->engagingVoiceClip = voice.AddComponent<engine::AudioSource>();
    gm->engagingVoiceClip->playOnAwake = false;
    for (const char* n : {"voice0", "voice1", "voice2"}) gm->engagingVoice.push_back(Clip(n));
    auto& cam = s.CreateObject("CameraRig");
    gm->camFollow = cam.AddComponent<SmoothFollow>();
    // Runs last, so the hook finds every field wired and can replace what it needs; an empty hook
    // is skipped.
    if (beforeWake) beforeWake(*gm);
  }

  // Returns the GameManager of the scene just loaded. The next Load replaces that scene, so an
  // earlier reference must not be used after it.
  GameManager& Load(int level) {
    LevelSelection::levelNumber = level;
    engine_->LoadSceneNow("InGame");
    Step();
    return *GameManager::_instance;
  }
  // The cast holds because Build puts a FakeRaceManager, and no other RaceManager, into the scene.
  FakeRaceManager& race() { return static_cast<FakeRaceManager&>(*RaceManager::_instance); }
  // Find sees only active objects, so a hidden object and a missing one both give false. A
  // misspelt name would therefore pass an EXPECT_FALSE.
  bool Active(const char* name) { return GameObject::Find(name) != nullptr; }

  int levelCount = 8;
  int sceneBikeNumber = 1;
  std::function<void(GameManager&)> beforeWake;
  engine::PrefsStore prefs_;
  std::unique_ptr<engine::AudioSystem> audio_;
  std::unique_ptr<engine::TweenModule> tweens_;
};

TEST_F(GameManagerTest, LevelOneOpensTheObjectiveAndTheCountdownStartsFromItsButton) {
  GameManager& gm = Load(1);
  EXPECT_TRUE(Active("ObjPanel"));
  EXPECT_FALSE(Active("raceCountDownPopup"));
  // Longer than the 5.3 s countdown, so a countdown running behind the panel would have started
  // the race.
  RunSeconds(8);
  EXPECT_TRUE(race().startedAt.empty());
  gm.OkObj();
  EXPECT_TRUE(Active("raceCountDownPopup"));
  RunSeconds(6);
  ASSERT_EQ(race().startedAt.size(), 1u);
}

TEST_F(GameManagerTest, TheLevelOneThrottleStartsTheRaceAtOnce) {
  GameManager& gm = Load(1);
  gm.SetFalseTut();
  // No frame is stepped after SetFalseTut, so the race must start within the call itself, with no
  // countdown.
  EXPECT_EQ(race().startedAt.size(), 1u);
  EXPECT_FALSE(Active("accelerateUi"));
  EXPECT_TRUE(Logged("false"));
}

TEST_F(GameManagerTest, CountdownShowsItsCaptionsAndStartsTheRaceAfterFivePointThreeSeconds) {
  GameManager& gm = Load(2);
  EXPECT_TRUE(Active("raceCountDownPopup"));
  EXPECT_FALSE(Active("contdown0"));  // hidden at creation
  // The captions are read at 0.55, 1.75, 2.95 and 4.15 s. The later waits bring the total to 4.25
  // s and then 5.65 s, past the start at 5.3 s.
  RunSeconds(0.55);
  EXPECT_EQ(gm.raceCountDownTxt->text, "3");
  EXPECT_TRUE(Active("contdown0"));
  RunSeconds(1.2);
  EXPECT_EQ(gm.raceCountDownTxt->text, "2");
  RunSeconds(1.2);
  EXPECT_EQ(gm.raceCountDownTxt->text, "1");
  RunSeconds(1.2);
  EXPECT_EQ(gm.raceCountDownTxt->text, "GO");
  RunSeconds(0.1);  // the riding sound and the beep follow the caption by 0.1 s
  EXPECT_TRUE(Active("riding"));
  EXPECT_FALSE(audio_->EventsOf("beep").empty());  // sound 2 at GO
  RunSeconds(1.4);
  ASSERT_EQ(race().startedAt.size(), 1u);
  // The race started 5.3 s after the countdown started (which was at the first frame's start step).
  EXPECT_NEAR(race().startedAt[0], 5.3f + 1.0f / 60, 0.035f);
  EXPECT_FALSE(Active("raceCountDownPopup"));
}

TEST_F(GameManagerTest, PausingFreezesTheCountdownAndResumingContinuesIt) {
  GameManager& gm = Load(2);
  RunSeconds(2);
  gm.Pausefunc();
  EXPECT_TRUE(Active("PausePannel"));
  RunSeconds(10);
  EXPECT_TRUE(race().startedAt.empty());
  gm.Resume();
  EXPECT_FALSE(Active("PausePannel"));
  // Only running time counts: 2 s before the pause and 3.2 s after make 5.2 s, still short of 5.3
  // s. The next 0.3 s passes it, while the 10 s spent paused add nothing.
  RunSeconds(3.2);
  EXPECT_EQ(race().startedAt.size(), 0u);
  RunSeconds(0.3);
  EXPECT_EQ(race().startedAt.size(), 1u);
}

TEST_F(GameManagerTest, EveryThirdLevelOffersTheSnowLevel) {
  for (int level : {3, 6}) {
    GameManager& gm = Load(level);
    EXPECT_TRUE(Active("snowPanel")) << level;
    EXPECT_TRUE(gm.isSnowLevel);
    EXPECT_FALSE(gm.myLevel) << "set-up waits for the panel";
  }
  for (int level : {2, 4, 5, 7}) {
    Load(level);
    EXPECT_FALSE(Active("snowPanel")) << level;
  }
}

TEST_F(GameManagerTest, DeclinedSnowLevelUsesTheNextLevelsSceneryAcceptedOneItsOwn) {
  GameManager& declined = Load(3);
  // Finishes the set-up that the panel held back. Without the grant level 3 moves from index 2 to
  // index 3, which is Level4.
  declined.AfterSnowLevelCheck();
  EXPECT_EQ(declined.levelIndex(), 3);
  EXPECT_TRUE(Active("Level4"));
  EXPECT_FALSE(Active("Level3"));
  EXPECT_FALSE(Active("snowPanel"));

  GameManager& accepted = Load(3);
  // The grant has to be in place before AfterSnowLevelCheck, which reads it to choose between
  // Level3 and Level4.
  accepted.isSnowLevelGranted = true;
  accepted.AfterSnowLevelCheck();
  EXPECT_EQ(accepted.levelIndex(), 2);
  EXPECT_TRUE(Active("Level3"));
  // Level3 was hidden until the call above; this frame lets it run before its scenery is checked.
  Step();
  EXPECT_TRUE(Active("snowTheme"));  // the level's own theme switches its scenery on
  EXPECT_TRUE(Active("snowParticleEffect"));
}

TEST_F(GameManagerTest, LevelAndBikeNumbersClamp) {
  struct Case {
    // Decides which bike number is read: sceneBike, counted from 1, without the menu, or carIndex,
    // counted from 0, through it. The wanted values are indexes from 0. Level 98 would be index 97
    // and is held to 7, the last of eight; car 9 is held to 2, the last of three.
    bool fromMenu;
    int level;
    int sceneBike;
    int carIndex;
    int wantLevel;
    int wantBike;
  };
  const Case cases[] = {
      {false, 1, 1, 0, 0, 0},    // without the menu bike number 1 is the first bike
      {false, 20, 7, 0, 7, 2},   // beyond the last level and bike: the last ones
      {false, 0, 0, 0, 0, 0},    // below the first: the first
      {true, 2, 1, 1, 1, 1},     // through the menu the garage index counts from 0
      {true, 98, 1, 9, 7, 2},
      {true, 4, 1, -3, 3, 0},
  };
  for (const Case& c : cases) {
    GameManager::cameFromMenu = c.fromMenu;
    Upgrade::carIndex = c.carIndex;
    sceneBikeNumber = c.sceneBike;
    // Puts an Upgrade into the race scene itself; the test after this one covers a race scene
    // without it.
    beforeWake = [](GameManager& gm) { gm.gameObject()->AddComponent<Upgrade>(); };
    GameManager& gm = Load(c.level);
    EXPECT_EQ(gm.levelIndex(), c.wantLevel) << c.level;
    EXPECT_EQ(gm.bikeIndex(), c.wantBike) << c.level;
    EXPECT_EQ(gm.currentPlayerBike.get(), gm.playerBikes[static_cast<std::size_t>(c.wantBike)].get());
  }
}

// The normal road into a race: the garage, race-size and level pages choose, then the menu scene is
// unloaded before the race scene is built.
TEST_F(GameManagerTest, TheMenuChoicesAreRacedAfterTheMenuSceneIsGone) {
  engine_->RegisterScene("MainMenu", [](engine::Scene& s) {
    s.CreateObject("upgradePage").AddComponent<Upgrade>();
    s.CreateObject("modeSelectionPage").AddComponent<ModeSelection>();
    s.CreateObject("levelSelectionPage").AddComponent<LevelSelection>();
  });
  engine_->LoadSceneNow("MainMenu");
  Step();
  // Proves that the menu page existed, so that finding it gone after Load means something.
  ASSERT_TRUE(Upgrade::_instance);
  GameManager::cameFromMenu = true;
  // The choices are made on statics, the only thing that carries them over once the menu's objects
  // are destroyed.
  Upgrade::carIndex = 2;
  ModeSelection::noOfRacers = ModeSelection::NoOfRacers::four;

  GameManager& gm = Load(5);
  EXPECT_FALSE(Upgrade::_instance);
  EXPECT_FALSE(LevelSelection::_instance);
  EXPECT_EQ(gm.bikeIndex(), 2);
  EXPECT_EQ(gm.currentPlayerBike.get(), gm.playerBikes[2].get());
  EXPECT_EQ(gm.levelIndex(), 4);
  EXPECT_TRUE(Active("Level5"));
  EXPECT_EQ(gm.PlayVs, playVs::fourPlayers);

  // A declined snow offer still moves on to the next level's scenery.
  GameManager& snow = Load(3);
  snow.AfterSnowLevelCheck();
  EXPECT_EQ(snow.levelIndex(), 3);
  // The chosen bike also survives a second load and the change of scenery.
  EXPECT_EQ(snow.bikeIndex(), 2);
}

TEST_F(GameManagerTest, RaceSizeFollowsTheMenuOnlyWhenKnown) {
  GameManager::cameFromMenu = true;
  ModeSelection::noOfRacers = ModeSelection::NoOfRacers::six;
  EXPECT_EQ(Load(2).PlayVs, playVs::sixPlayers);
  // A value outside the known race sizes must leave alone what the scene has set, here fourPlayers
  // from the hook.
  ModeSelection::noOfRacers = static_cast<ModeSelection::NoOfRacers>(7);
  beforeWake = [](GameManager& gm) { gm.PlayVs = playVs::fourPlayers; };
  EXPECT_EQ(Load(2).PlayVs, playVs::fourPlayers);
  GameManager::cameFromMenu = false;
  ModeSelection::noOfRacers = ModeSelection::NoOfRacers::six;
  // Without the hook the new GameManager keeps its default, and the six chosen in the menu is
  // ignored because cameFromMenu is false.
  beforeWake = nullptr;
  EXPECT_EQ(Load(2).PlayVs, playVs::twoPlayers);
}

TEST_F(GameManagerTest, TwoStuntsPlayTwoConsecutiveVoiceLines) {
  GameManager& gm = Load(2);
  gm.PlayStuntSound();
  RunSeconds(0.6);
  // The counter already points at the next line once one has been played, hence the minus one. Any
  // first line is accepted; the second must follow it: 0 then 1, 1 then 2, 2 then 0.
  int first = gm.engaingVoiceNo - 1;
  gm.PlayStuntSound();
  RunSeconds(0.6);
  int second = gm.engaingVoiceNo - 1;
  EXPECT_EQ(second, first == 2 ? 0 : first + 1);
  EXPECT_TRUE(Logged("Engaging Voice No: " + std::to_string(first)));
  EXPECT_EQ(audio_->EventsOf("voice" + std::to_string(first), engine::AudioEventKind::OneShot).size(), 1u);
  gm.engaingVoiceNo = 3;  // past the last line: wraps to the first
  gm.EngagingVoiceLines();
  EXPECT_EQ(gm.engaingVoiceNo, 1);
}

TEST_F(GameManagerTest, ACoinAddsExactlyOneHundredAndShowsThePopUp) {
  GameManager& gm = Load(2);
  engine::Prefs::SetInt("Mycoins", 250);
  // The two calls together must add 100 once, taking 250 to 350.
  gm.Count();
  gm.coinCount();
  EXPECT_EQ(engine::Prefs::GetInt("Mycoins"), 350);
  EXPECT_TRUE(Active("coinScore"));
  RunSeconds(0.25);
  EXPECT_FALSE(Active("coinScore"));
  // A different key, with a capital C: getting the default back shows that the coin was stored
  // only under "Mycoins".
  EXPECT_EQ(engine::Prefs::GetInt("MyCoins", 100), 100);
}

TEST_F(GameManagerTest, ACoinOnAFullRaceCountLeavesItFull) {
  GameManager& gm = Load(2);
  // Only 50 below the largest int, so adding 100 would overflow; the count must stop at the
  // maximum, and stay there for the next coin.
  engine::Prefs::SetInt("Mycoins", std::numeric_limits<int>::max() - 50);
  gm.coinCount();
  EXPECT_EQ(engine::Prefs::GetInt("Mycoins"), std::numeric_limits<int>::max());
  gm.coinCount();
  EXPECT_EQ(engine::Prefs::GetInt("Mycoins"), std::numeric_limits<int>::max());
}

TEST_F(GameManagerTest, StuntHintFreezesAndTheStuntButtonResumesOnLevelOne) {
  GameManager& gm = Load(1);
  gm.ShowStuntTut();
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  EXPECT_TRUE(Active("stuntTut"));
  gm.PerformStunts();
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_FALSE(Active("stuntTut"));
  EXPECT_EQ(gm.currentPlayerBike->GetComponent<FakeStunts>()->stunts, 1);
}

TEST_F(GameManagerTest, RetryReloadsTheRaceAndHomeReachesBuildIndexThree) {
  GameManager& gm = Load(2);
  // A Ref turns empty when its object is destroyed, so it shows that the old scene went. The plain
  // reference gm must not be used after the reload, which is why Home is called through _instance.
  Ref<GameManager> before(&gm);
  // Pausing first stops the clock, so Reset has to start it again as well as reload.
  gm.Pausefunc();
  gm.Reset();
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  // The reload takes effect during this frame, not inside Reset.
  Step();
  EXPECT_FALSE(before);
  ASSERT_TRUE(GameManager::_instance);
  GameManager::_instance->Home();
  Step(5);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 3);
}

TEST_F(GameManagerTest, MissingLevelsOrBikesStopTheSetUpWithAnError) {
  // The three bikes are still there, so an unset currentPlayerBike shows that the set-up stopped
  // before choosing one.
  levelCount = 0;
  Load(2);
  EXPECT_TRUE(Logged("GameManager: Levels array is null or empty!"));
  EXPECT_FALSE(GameManager::_instance->currentPlayerBike);
}

TEST_F(GameManagerTest, StartLogsTheLevelAndItsAnalyticsEvent) {
  // Drops events sent earlier, so the count of one below belongs to this load.
  engine::Analytics::Clear();
  GameManager& gm = Load(5);
  EXPECT_EQ(gm.Levelnumber->text, "5");
  EXPECT_EQ(engine::Analytics::EventsNamed("level_start_lvlno_5").size(), 1u);
  EXPECT_TRUE(Logged("Current_Level5"));
  // Numbers count from 1 and indexes from 0: level 5 is index 4 and bike 1 is index 0.
  EXPECT_TRUE(Logged("[SetLevelsAndBikes] levelNumber=5, levelIndex=4, bikeNumber=1, bikeIndex=0, levels.Length=8, "
                     "playerBikes.Length=3"));
}

}  // namespace
