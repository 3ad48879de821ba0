// Crashes and pick-ups: the rider's crash collider, the blow-up and respawn, what triggers it, coins, the
// track pieces' collider modes, and the racer record's clock and icon.
#include <gtest/gtest.h>

#include "BikeTestRig.hpp"
#include "art/WheelDrawable.hpp"
#include "menu/AudioClipManager.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/audio/AudioClip.hpp"
#include "platform/engine/physics/CircleCollider2D.hpp"
#include "platform/engine/physics/Collision2D.hpp"
#include "race/BikeCollisionTest.hpp"
#include "race/BikerDetails.hpp"
#include "race/CollisionConverter.hpp"
#include "race/CrashWatch.hpp"
#include "race/DestroyPlayer.hpp"
#include "race/LevelData.hpp"
#include "race/SmoothFollow.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::BikeCollisionTest;
using game::GameManager;

// Runs a built bike through crashes, blow-ups and coin pick-ups, and checks the resulting flags,
// positions, sounds and saved coins. Some tests call the collision and trigger handlers directly
// to control the exact moment, while others let the physics produce the contact. BuildRace sets up
// the scene shared by the crash and coin tests, and StartRace is called afterwards where the race
// must be running. Two smaller fixtures check how track pieces switch collider modes and how the
// racer record keeps its clock, distance, name and icon.
class Crashes : public biketest::BikeRig {
 protected:
  void SetUp() override {
    BikeRig::SetUp();
    // Coin counts go to this fixture's own store, which begins anew with each test.
    engine::Prefs::Bind(&prefs_);
  }
  void TearDown() override {
    // The rig shuts the engine down first, so components still have a store while they are torn
    // down. Unbinding afterwards keeps Prefs from pointing at prefs_ once the fixture is
    // destroyed.
    BikeRig::TearDown();
    engine::Prefs::Bind(nullptr);
  }
  // A flat track, the numbered sounds, and (with `manager`) an awake race manager with the fire effect, the
  // reset notice and a camera follower.
  void BuildRace(game::controlType type, bool manager, engine::Vector2 at = {0, 0}, float tilt = 0) {
    // A height of exactly 0 stands for "resting on the track": {20, 0} becomes x = 20 at the rest
    // height, while {10, 1.0f} keeps its 1.0.
    if (at.y == 0) at.y = game::BikeBuilder::RestHeight();
    Build(
        at, type,
        [this, manager](engine::Scene& s) {
          FlatTrack(s);
          auto* sounds = s.CreateObject("AudioClipManager").AddComponent<game::AudioClipManager>();
          for (const char* n : {"menu", "click", "beep", "won", "lost", "crash"})
            sounds->Sounds.push_back(engine::AudioClip::Create(n, std::vector<float>(400, 0.1f), 1, 1000));
          if (!manager) return;
          // The object is created inactive and the shared instance is set by hand below, so the
          // bike can find the manager without the manager running its own race logic.
          auto* gm = s.CreateObject("GameManager", nullptr, false).AddComponent<GameManager>();
          gm->fireEffect = [](engine::Scene& sc, engine::Transform* parent) -> GameObject& {
            return sc.CreateObject("fire", parent, false);
          };
          gm->resettingImg = &s.CreateObject("resettingImg", nullptr, false);
          GameManager::_instance = gm;
          follow_ = s.CreateObject("CameraRig").AddComponent<game::SmoothFollow>();
        },
        tilt);
  }
  BikeCollisionTest& Helmet() { return *bike_.rider->GetComponent<BikeCollisionTest>(); }
  // Counts events by clip name, so it relies on the name "crash" given in BuildRace. The audio
  // system lasts for the whole test, so building a second race does not reset the count.
  std::size_t CrashSounds() const { return audio_->EventsOf("crash").size(); }

  engine::PrefsStore prefs_;
  game::SmoothFollow* follow_ = nullptr;
};

TEST_F(Crashes, ThePlayersCrashSoundPlaysOncePerRaceAndNeverAfterTheFinish) {
  BuildRace(game::controlType::PLAYER, false);
  StartRace();
  Helmet().OnCollisionEnter2D(engine::Collision2D{});
  Step();
  Helmet().OnCollisionEnter2D(engine::Collision2D{});
  Step();
  EXPECT_EQ(CrashSounds(), 1u);
  EXPECT_TRUE(Helmet().isCollided) << "stays set for the race";

  // The scene is loaded again, giving a new bike and helmet, but the sound from the first race is
  // still counted. That is why the check compares with `before` instead of 0.
  BuildRace(game::controlType::PLAYER, false);
  const std::size_t before = CrashSounds();
  controller_->reachedFinish = true;
  Helmet().OnCollisionEnter2D(engine::Collision2D{});
  Step();
  EXPECT_EQ(CrashSounds(), before);
}

TEST_F(Crashes, AHelmetThatHitsTheGroundIsACrash) {
  // Dropped upside down onto the track: the helmet meets it first.
  BuildRace(game::controlType::PLAYER, false, {0, 2.2f}, 180);
  StartRace();
  // Here the crash has to come from a real contact, so the time allows for the fall onto the
  // track.
  RunSeconds(1.5);
  EXPECT_TRUE(Helmet().isCollided);
  EXPECT_EQ(CrashSounds(), 1u);
}

TEST_F(Crashes, ACrashedComputerRiderReappearsTwoHigherAndUprightOnTheNextFrameAndCanCrashAgain) {
  // Without gravity the bike stays where it is put, so a change in height comes from the respawn
  // alone: about 5, then 7, then 9 after the second crash.
  NoGravity();
  BuildRace(game::controlType::AI, false, {4, 5}, 120);
  StartRace();
  const Vector3 before = bike_.chassis->transform().position();
  Helmet().OnCollisionEnter2D(engine::Collision2D{});
  EXPECT_TRUE(Helmet().isCollided);
  EXPECT_EQ(BikeCollisionTest::aiCrashedPos, before);
  EXPECT_FLOAT_EQ(bike_.chassis->transform().position().y, before.y) << "not in the same frame";
  Step();
  const Vector3 after = bike_.chassis->transform().position();
  EXPECT_NEAR(after.y, before.y + 2, 0.05f);
  EXPECT_NEAR(after.x, before.x, 0.05f);
  // Folds the angle into 0 to 360, so -2 and 358 both give 358. Upright therefore means close to
  // either end of the range, which is why two comparisons follow.
  const float z = std::fmod(bike_.chassis->transform().eulerAngles().z + 360.0f, 360.0f);
  EXPECT_TRUE(z < 3 || z > 357) << z;
  EXPECT_FALSE(Helmet().isCollided);
  EXPECT_EQ(CrashSounds(), 0u) << "computer riders make no crash sound";
  Helmet().OnCollisionEnter2D(engine::Collision2D{});
  Step();
  EXPECT_NEAR(bike_.chassis->transform().position().y, before.y + 4, 0.05f) << "and again";
}

TEST_F(Crashes, TheBlownUpBikeFliesApartAndStandsUprightWhereItBlewUpFourAndAHalfSecondsLater) {
  BuildRace(game::controlType::PLAYER, true, {20, 0});
  StartRace();
  follow_->playerBike = bike_.chassis;
  RunSeconds(0.5);
  const Vector3 blewUpAt = bike_.chassis->transform().position();
  controller_->DestroyOnce();
  controller_->DestroyBike();
  EXPECT_TRUE(controller_->isDestroy);
  EXPECT_TRUE(controller_->blastEff);
  EXPECT_FALSE(controller_->bikeBody->activeSelf());
  EXPECT_FALSE(controller_->bikeManChar->activeSelf());
  ASSERT_TRUE(controller_->dummyChar);
  EXPECT_TRUE(controller_->dummyChar->activeSelf());
  EXPECT_EQ(controller_->dummyChar->parentObject(), nullptr) << "falls on its own";
  ASSERT_TRUE(controller_->instantiatedBikeBody && controller_->wheel1 && controller_->wheel2);
  EXPECT_EQ(follow_->playerBike.get(), controller_->instantiatedBikeBody.get());
  EXPECT_FLOAT_EQ(controller_->wheel1rb2D->mass(), 1.0f);
  // The bike's own front wheel is hidden while a separate wheel object flies off in its place.
  for (auto* wheel : bike_.frontWheel->GetComponents<game::WheelDrawable>()) EXPECT_FALSE(wheel->enabled());
  const engine::Vector2 wheelStart = controller_->wheel1rb2D->position();

  // Time since the blow-up adds up over the waits below: 0.45, 0.55, 2.45, 2.65 and 4.65 seconds.
  // They bracket the end of the blast at half a second and the notice at 2.5, and the last lies
  // just past the reset at 4.5. Changing one wait shifts all the later checks.
  RunSeconds(0.45);
  EXPECT_TRUE(controller_->blastEff);
  EXPECT_GT(controller_->wheel1rb2D->position().x, wheelStart.x) << "the parts fly";
  RunSeconds(0.1);
  EXPECT_FALSE(controller_->blastEff);
  RunSeconds(1.9);
  EXPECT_FALSE(GameManager::_instance->resettingImg->activeSelf());
  RunSeconds(0.2);
  EXPECT_TRUE(GameManager::_instance->resettingImg->activeSelf()) << "the notice at 2.5 s";
  EXPECT_TRUE(controller_->isDestroy);
  RunSeconds(2.0);
  EXPECT_FALSE(controller_->isDestroy) << "reset at 4.5 s";
  EXPECT_FALSE(GameManager::_instance->resettingImg->activeSelf());
  EXPECT_TRUE(controller_->bikeBody->activeSelf());
  EXPECT_TRUE(controller_->bikeManChar->activeSelf());
  EXPECT_FALSE(controller_->dummyChar->activeSelf());
  // The camera followed the flying body in the meantime and has to be handed back to the real
  // chassis.
  EXPECT_EQ(follow_->playerBike.get(), bike_.chassis);
  const Vector3 now = bike_.chassis->transform().position();
  EXPECT_NEAR(now.x, blewUpAt.x, 0.3f) << "where it blew up, not at a checkpoint";
  EXPECT_NEAR(now.y, blewUpAt.y, 0.2f);
  const float z = std::fmod(bike_.chassis->transform().eulerAngles().z + 360.0f, 360.0f);
  EXPECT_TRUE(z < 3 || z > 357) << z;
  Step(2);
  EXPECT_FALSE(controller_->instantiatedBikeBody) << "the flying parts are gone";
  EXPECT_FALSE(controller_->wheel1);
}

TEST_F(Crashes, ABikeLyingOnItsBackForTwoSecondsBlowsUpAndStandsAgainOnItsWheels) {
  BuildRace(game::controlType::PLAYER, true, {10, 1.0f}, 180);
  StartRace();
  auto* watch = bike_.chassis->GetComponent<game::CrashWatch>();
  ASSERT_NE(watch, nullptr);
  RunSeconds(1.5);
  EXPECT_FALSE(controller_->blastEff) << "not yet";
  // Three seconds in total, which leaves up to one second for the bike to settle on its back
  // before the two seconds count.
  RunSeconds(1.5);
  EXPECT_EQ(watch->blowUps, 1);
  // The blow-up came between 1.5 and 3 seconds, so a reset 4.5 seconds later falls at 7.5 at the
  // latest. This wait ends at 8.
  RunSeconds(5.0);
  EXPECT_FALSE(controller_->isDestroy);
  // An up vector with y above 0.95 means a tilt of less than about 18 degrees.
  EXPECT_GT(bike_.chassis->transform().up().y, 0.95f);
  EXPECT_NEAR(bike_.chassis->transform().position().y, game::BikeBuilder::RestHeight(), 0.25f)
      << "its wheels on the track";
}

TEST_F(Crashes, ABikeThatFallsBelowTheTrackComesBackToWhereItLastStood) {
  BuildRace(game::controlType::PLAYER, false, {5, 0});
  auto& level = scene().CreateObject("Level");
  // Matches the surface of FlatTrack, which lies at y = 0.
  level.AddComponent<game::LevelData>()->lowestGround = 0;
  StartRace();
  // Gives the bike time standing near x = 5, the place it must return to. Coming back near x = 40
  // would mean the fall itself had been remembered.
  Step(10);
  // Carried through the ground and far below it.
  bike_.chassis->transform().SetPosition({40, -30, 0});
  Step(2);
  auto* watch = bike_.chassis->GetComponent<game::CrashWatch>();
  EXPECT_EQ(watch->blowUps, 1);
  EXPECT_NEAR(bike_.chassis->transform().position().x, 5, 0.5f);
  EXPECT_GT(bike_.chassis->transform().position().y, 0);
}

// ---------------------------------------------------------------- coins

TEST_F(Crashes, TwoCoinsTouchedInOneStepGiveTwoHundredAndACoinCountsOnce) {
  BuildRace(game::controlType::PLAYER, false, {0, 0});
  auto* gm = scene().CreateObject("GameManager").AddComponent<GameManager>();
  GameManager::_instance = gm;
  // Makes a trigger circle at the origin. No step runs after the coins are made, so the handler
  // calls below are the only touches reported.
  auto coin = [&](const char* name, const char* tag) -> engine::CircleCollider2D& {
    auto& c = scene().CreateObject(name);
    c.tag = tag;
    auto* trigger = c.AddComponent<engine::CircleCollider2D>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(0.35f);
    return *trigger;
  };
  auto& a = coin("CoinA", "Coin");
  auto& b = coin("CoinB", "Coin");
  auto& flag = coin("Flag", "Untagged");
  engine::Prefs::SetInt("Mycoins", 0);
  auto* pickUp = bike_.chassis->GetComponent<game::DestroyPlayer>();
  auto* wheelPickUp = bike_.frontWheel->GetComponent<game::DestroyPlayer>();
  pickUp->OnTriggerEnter2D(a);
  pickUp->OnTriggerEnter2D(b);
  // Chassis and front wheel each carry their own pick-up component, so the coin must be guarded
  // across both: two coins at 100 give 200, where counting this call would give 300.
  wheelPickUp->OnTriggerEnter2D(a);  // the wheel reports the same coin in the same step
  pickUp->OnTriggerEnter2D(flag);
  EXPECT_EQ(engine::Prefs::GetInt("Mycoins"), 200);
  EXPECT_FALSE(a.gameObject()->activeSelf());
  EXPECT_FALSE(a.enabled());
  EXPECT_TRUE(flag.gameObject()->activeSelf()) << "other tags are ignored";
  EXPECT_TRUE(Logged("Coin Sound"));
}

TEST_F(Crashes, RidingThroughACoinPicksItUp) {
  BuildRace(game::controlType::PLAYER, false, {0, 0});
  auto* gm = scene().CreateObject("GameManager").AddComponent<GameManager>();
  GameManager::_instance = gm;
  auto& c = scene().CreateObject("Coin");
  c.tag = "Coin";
  c.transform().localPosition = {6, 0.9f, 0};
  auto* trigger = c.AddComponent<engine::CircleCollider2D>();
  trigger->SetIsTrigger(true);
  trigger->SetRadius(0.35f);
  engine::Prefs::SetInt("Mycoins", 0);
  StartRace();
  // The probe runs after the bike's own physics step and sets the throttle again for the next one,
  // so the bike drives on without a key or finger.
  probe_->onStep = [this] {
    controller_->stopRace = false;
    controller_->_vertical = 2;
  };
  RunSeconds(3);
  EXPECT_EQ(engine::Prefs::GetInt("Mycoins"), 100);
  EXPECT_FALSE(c.activeSelf());
}

// ---------------------------------------------------------------- track pieces

class TrackPieces : public testsupport::EngineFixture {};

TEST_F(TrackPieces, SwitchBetweenFlatAndVolumeColliders) {
  game::CollisionConverter* converter = nullptr;
  engine::Collider2D* flat = nullptr;
  engine_->RegisterScene("Piece", [&](engine::Scene& s) {
    auto& piece = s.CreateObject("Ramp");
    // Three kinds of child: Deck is drawn and has a collider below it, Rail is drawn but its child
    // has none, and NotDrawn has no drawable. That gives two volume colliders, one flat collider
    // and one warning naming Rail.
    auto& withFlat = s.CreateObject("Deck", &piece.transform());
    withFlat.AddComponent<game::WheelDrawable>();
    auto& flatObject = s.CreateObject("DeckCollider", &withFlat.transform());
    flat = flatObject.AddComponent<engine::CircleCollider2D>();
    auto& bare = s.CreateObject("Rail", &piece.transform());
    bare.AddComponent<game::WheelDrawable>();
    s.CreateObject("RailCollider", &bare.transform());  // forgot its collider
    s.CreateObject("NotDrawn", &piece.transform());
    converter = piece.AddComponent<game::CollisionConverter>();
  });
  engine_->LoadSceneNow("Piece");
  Step();
  EXPECT_TRUE(Logged("MISSING 2D COLLIDER -Rail"));
  ASSERT_EQ(converter->MColliders.size(), 2u);
  ASSERT_EQ(converter->PCollisers.size(), 1u);
  EXPECT_EQ(converter->_in, "2D");
  // Starting in 2D mode leaves the volume colliders enabled. They are switched off by an explicit
  // ConvertCollisionTo2D, as the last check shows.
  EXPECT_TRUE(converter->MColliders[0]->enabled()) << "the start changes nothing in 2D mode";

  converter->ConvertCollisionTo3D();
  EXPECT_EQ(converter->_in, "3D");
  EXPECT_FALSE(flat->gameObject()->activeSelf());
  converter->ConvertCollisionTo2D();
  EXPECT_EQ(converter->_in, "2D");
  EXPECT_TRUE(flat->gameObject()->activeSelf());
  EXPECT_FALSE(converter->MColliders[0]->enabled());
}

// ---------------------------------------------------------------- racer record

class RacerRecord : public biketest::BikeRig {};

TEST_F(RacerRecord, TheIconPopsUpNoSoonerThanFiveSecondsAndTheNameShowsAtFive) {
  // The icon's delay is random, so several seeds are tried, each on a newly built bike.
  for (std::uint64_t seed : {1ull, 2ull, 3ull}) {
    engine::Random::Seed(seed);
    BuildFloatingInTheAir();
    auto* details = bike_.chassis->GetComponent<game::BikerDetails>();
    details->name = "ruru";
    float firstShown = -1;
    probe_->onStep = [&] {
      // Keeps the first moment the holder is visibly larger than zero; the test on firstShown
      // stops later steps from overwriting it.
      if (firstShown < 0 && details->iconHolder->transform().localScale.x > 0.01f) firstShown = engine::Time::time;
    };
    const float start = engine::Time::time;
    // The waits of 4.9 and 0.2 seconds put one check just before and one just after the
    // five-second mark.
    RunSeconds(4.9);
    EXPECT_EQ(details->meshText->text, "");
    RunSeconds(0.2);
    EXPECT_EQ(details->meshText->text, "ruru");
    // Brings the total to 17.1 seconds, past the 15-second limit, so an icon that never appeared
    // would leave firstShown at -1 and fail.
    RunSeconds(12);
    EXPECT_GE(firstShown - start, 5.0f) << "seed " << seed;
    EXPECT_GT(firstShown, 0) << "pops up within 15 s";
  }
}

TEST_F(RacerRecord, TheClockRunsOnlyFromTheStartUntilItIsStopped) {
  // Without gravity or throttle the bike stays near x = 0 at height 5, so the finish at {100, 5}
  // is 100 away.
  BuildFloatingInTheAir();
  auto& finish = scene().CreateObject("FinishPoint");
  finish.transform().localPosition = {100, 5, 0};
  auto* level = scene().CreateObject("Level").AddComponent<game::LevelData>();
  level->finishPoint = &finish;
  auto* details = bike_.chassis->GetComponent<game::BikerDetails>();
  RunSeconds(1);
  EXPECT_EQ(details->currentTime, 0) << "not before the start";
  StartRace();
  RunSeconds(2);
  EXPECT_NEAR(details->currentTime, 2.0f, 0.05f);
  EXPECT_NEAR(details->distance, 100.0f, 0.5f);
  details->stopCurrentTime = true;
  const float stopped = details->currentTime;
  RunSeconds(1);
  // An exact comparison is right here, because a stopped clock must not add even one frame's time.
  EXPECT_EQ(details->currentTime, stopped);

  // With the finish point gone the distance keeps its last value, and a warning is logged per
  // frame: three steps, three lines. The log is cleared first so that earlier messages do not
  // count.
  level->finishPoint.reset();
  const float lastDistance = details->distance;
  logLines_.clear();
  Step(3);
  EXPECT_EQ(details->distance, lastDistance);
  int warnings = 0;
  for (auto& [type, line] : logLines_)
    if (line.find("finish point is missing") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 3) << "one each frame";
}

}  // namespace
