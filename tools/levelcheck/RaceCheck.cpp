/*
 * Rides a level from start to finish in an engine without a screen and measures the result: time,
 * place, gap, worst tilt, coins and whether the bike got stuck. Race sets up the engine, builds a
 * scene with the level, the rider's bike and its rivals, then advances one physics step at a time
 * until an end condition holds. Computer riders and the autoplay pilot steer from inside the
 * scene, while the throttle and skilled riders are scripted here and press keys between steps.
 * Engine time, gravity and input are global, so the engine wrapper must outlive the scripted rider
 * and the scene pointers used in the loop.
 */
#include "RaceCheck.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/audio/AudioSystem.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/input/InputModule.hpp"
#include "platform/engine/input/KeyCode.hpp"
#include "platform/engine/physics/Physics2D.hpp"
#include "platform/engine/physics/PhysicsWorld.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "platform/engine/ui/UiModule.hpp"
#include "race/AutoPilot.hpp"
#include "race/BikeController.hpp"
#include "race/DestroyPlayer.hpp"
#include "race/GameManager.hpp"
#include "race/RaceManager.hpp"
#include "race/StuntController.hpp"
#include "scenes/BikeBuilder.hpp"
#include "scenes/BikeCatalog.hpp"
#include "scenes/LevelBuilder.hpp"
#include "scenes/controls/ControlsOverlay.hpp"

namespace levelcheck {
namespace {

using engine::KeyCode;

// Read in both directions, by RiderName and RiderNamed, so a new rider needs a row here to be
// printed and to be picked by name.
constexpr struct {
  Rider rider;
  const char* name;
} kRiders[] = {{Rider::throttle, "throttle"}, {Rider::easy, "easy"},           {Rider::medium, "medium"},
               {Rider::hard, "hard"},         {Rider::extrahard, "extrahard"}, {Rider::autoplay, "autoplay"},
               {Rider::skilled, "skilled"}};

// Every layer bit except the bikes' own, so the ray cast down from a chassis does not stop at a
// bike.
constexpr int kNotBikes = ~(1 << game::BikeBuilder::kBikeLayer);
constexpr float kLookDown = 40.0f;

// The skilled rider's craft. Any forward lean on the ground swaps the drive push for the stronger leaning
// one, and a small lean hardly turns the bike, so it keeps a touch of it whenever the rear wheel is down.
constexpr float kGroundLean = 0.1f;
constexpr float kLeanBand = 0.05f;  // lean keys move the lean 0.1 a step
constexpr float kLeanAbove = 2.0f;  // m/s
// Slower than 0.5 m/s for 3 s on the ground counts as stuck and is answered with 0.6 s of backing
// off.
constexpr float kStuckSpeed = 0.5f, kStuckSeconds = 3.0f, kReverseSeconds = 0.6f;
constexpr float kBoostBelow = 16.0f;    // the boost is wasted at the speed cap (18)
constexpr int kStuntButtonSteps = 15;   // airborne steps before the stunt button shows
constexpr float kLandingNoseUp = 6.0f;  // rear wheel first

float Wrap(float degrees) { return game::AutoPilot::Wrap(degrees); }

// Distance and slope of the ground straight below, from the bike's chassis.
struct Below {
  bool found = false;
  float height = 0, slope = 0;
};

// Triggers are left out of the query so that the ray finds ground and not a trigger volume. The
// switch is global, so its earlier value is put back right after the cast.
Below GroundBelow(engine::Vector2 from) {
  const bool triggers = engine::Physics2D::queriesHitTriggers();
  engine::Physics2D::SetQueriesHitTriggers(false);
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast(from, {0, -1}, kLookDown, kNotBikes);
  engine::Physics2D::SetQueriesHitTriggers(triggers);
  // Nothing within kLookDown gives a slope of 0, so the rider levels out as if above flat ground.
  if (!hit) return {};
  // The angle of the surface, not of its normal: a normal of (0, 1) gives 0, and one of (-0.5,
  // 0.87) gives about 30 degrees, rising towards larger x.
  const float slope = std::atan2(-hit.normal.x, hit.normal.y) * engine::kRad2Deg;
  // Clamped so that a near-vertical face below does not make the rider stand the bike on end.
  return {true, hit.distance, std::clamp(slope, -35.0f, 35.0f)};
}

// A rider scripted on the keys a player holds; one call a frame.
class ScriptedRider {
 public:
  ScriptedRider(game::BikeController& bike, bool skilled) : bike_(bike), skilled_(skilled) {}
  ~ScriptedRider() {
    for (KeyCode key : {KeyCode::W, KeyCode::A, KeyCode::D, KeyCode::S, KeyCode::LeftShift}) Hold(key, false);
  }
  ScriptedRider(const ScriptedRider&) = delete;
  ScriptedRider& operator=(const ScriptedRider&) = delete;

  // Reads the state left by the last physics step and sets the keys for the next one. The bike
  // counts as airborne only when neither wheel's ray hits.
  void Ride() {
    const engine::Rigidbody2D& body = *bike_.body;
    const bool airborne = !bike_.rayHit_back && !bike_.rayHit_front;
    const float tilt = Wrap(body.rotation());
    Hold(KeyCode::LeftShift, false);
    if (!skilled_) return Throttle(airborne, tilt, body);
    Hold(KeyCode::W, true);
    if (!airborne) {
      airSteps_ = 0;
      // Held up (a pit's far side, a face taken too slowly): back off for a moment, then go again.
      const float vx = body.velocity().x;
      if (reverseFor_ > 0) {
        reverseFor_ -= RaceCheck::kStep;
        Hold(KeyCode::W, false);
        Hold(KeyCode::S, true);
        return Lean(0);
      }
      Hold(KeyCode::S, false);
      // Adds up only unbroken slow steps: one faster step on the ground sets it back to 0, while
      // time in the air leaves it as it is. Rolling backwards counts as slow.
      stuckFor_ = vx < kStuckSpeed ? stuckFor_ + RaceCheck::kStep : 0;
      if (stuckFor_ >= kStuckSeconds) {
        stuckFor_ = 0;
        // Takes effect on the next call made on the ground, where the countdown above returns
        // before any of the normal riding.
        reverseFor_ = kReverseSeconds;
      }
      if (bike_.rayHit_back && !bike_.Isbooster && body.velocity().x < kBoostBelow) Hold(KeyCode::LeftShift, true);
      // A wheelie past 30 degrees is pushed down harder; otherwise the touch of lean.
      const float relative =
          Wrap(tilt - SlopeOf(bike_.rayHit_back ? bike_.rayHit_back.normal : bike_.rayHit_front.normal));
      // At a crawl a forward lean turns the bike instead of pushing it.
      const float lean = vx > kLeanAbove ? kGroundLean : 0;
      // The push grows with the wheelie, measured against the slope under the wheel: 31 degrees
      // gives 0.55, 40 gives 1.0, and 60 or more stays at 2.0.
      const float target = relative > 30.0f ? std::clamp((relative - 20.0f) / 20.0f, lean, 2.0f) : lean;
      return Lean(target);
    }
    // The stunt button once it shows, the bike kept level with the landing, rear wheel first.
    const Below below = GroundBelow(body.position());
    // The count must go up before the other condition is looked at. It passes the mark once per
    // flight, since touching the ground sets it to 0, so there is one stunt a jump.
    if (++airSteps_ == kStuntButtonSteps && bike_.stuntController) bike_.stuntController->PerformRandomStunt();
    // The tilt is handed over 6 degrees short: a bike at 16 degrees reads as 10, level with a 10
    // degree slope, and so lands nose up.
    Lean(game::AutoPilot::TargetLean(true, tilt - kLandingNoseUp, body.angularVelocity(), below.slope));
  }

 private:
  static float SlopeOf(engine::Vector2 normal) { return std::atan2(-normal.x, normal.y) * engine::kRad2Deg; }

  // Full throttle and nothing else on the ground: a lean left over from the air is let go by lifting every
  // finger for a step (holding keys keeps the lean where it is).
  void Throttle(bool airborne, float tilt, const engine::Rigidbody2D& body) {
    if (!airborne) {
      Hold(KeyCode::A, false);
      Hold(KeyCode::D, false);
      Hold(KeyCode::W, bike_._horizontal == 0);
      return;
    }
    Hold(KeyCode::W, true);
    // Looks 0.3 s ahead. A tilt of 5 turning at 50 degrees a second gives 20, so D is pressed,
    // while a tilt of 20 already falling back at 30 a second gives 11 and both keys stay up.
    const float heading = tilt + body.angularVelocity() * 0.3f;
    Hold(KeyCode::A, heading < -15);
    Hold(KeyCode::D, heading > 15);
  }

  // The band is half of one key step, so the lean settles instead of hopping. For a target of 0.1,
  // a lean of 0 presses D, 0.1 presses neither and 0.2 presses A.
  void Lean(float target) {
    Hold(KeyCode::D, bike_._horizontal < target - kLeanBand);
    Hold(KeyCode::A, bike_._horizontal > target + kLeanBand);
  }

  void Hold(KeyCode key, bool down) {
    bool& held = held_[static_cast<std::size_t>(Slot(key))];
    if (held == down) return;
    engine::Input::InjectKey(key, down);
    held = down;
  }
  static int Slot(KeyCode key) {
    switch (key) {
      case KeyCode::W:
        return 0;
      case KeyCode::A:
        return 1;
      case KeyCode::D:
        return 2;
      default:
        return 3;
    }
  }

  game::BikeController& bike_;
  bool skilled_;
  bool held_[5] = {};
  int airSteps_ = 0;
  float stuckFor_ = 0, reverseFor_ = 0;
};

// Race asks this only for computer riders, so the default is reached by the easy one alone.
game::Difficulty StrengthOf(Rider rider) {
  switch (rider) {
    case Rider::medium:
      return game::Difficulty::medium;
    case Rider::hard:
      return game::Difficulty::hard;
    case Rider::extrahard:
      return game::Difficulty::extrahard;
    default:
      return game::Difficulty::easy;
  }
}

// The engine and the modules a race needs, headless; the globals they touch are put back on the way out.
class HeadlessRace {
 public:
  HeadlessRace() {
    auto clock = std::make_unique<engine::ManualClock>();
    // The engine takes ownership of the clock through the config. This bare pointer is kept to
    // advance it and is valid only as long as the engine is.
    clock_ = clock.get();
    engine::EngineConfig config;
    config.clock = std::move(clock);
    engine_ = std::make_unique<engine::Engine>(std::move(config));
    engine::Application::SetScreenSize(1920, 1080);
    // The same length that Step advances the clock by, which is what ties one frame to one physics
    // step.
    engine::Time::fixedDeltaTime = RaceCheck::kStep;
    world_ = std::make_unique<engine::PhysicsWorld>();
    input_ = std::make_unique<engine::InputModule>(*engine_);
    ui_ = std::make_unique<engine::UiModule>(*engine_);
    tweens_ = std::make_unique<engine::TweenModule>();
    audio_ = std::make_unique<engine::AudioSystem>(engine::AudioBackend::Headless);
    game::ControlsOverlay::Register();
    // A static that would otherwise carry a bike over from an earlier race in the same process.
    game::BikeController::instance.reset();
  }
  ~HeadlessRace() {
    // The scene is shut down while the modules still exist. They then go in reverse order of
    // creation, and the engine goes last because the input and UI modules were built on a
    // reference to it.
    engine_->Shutdown();
    engine::Resources::UnregisterPrefab(game::BikeController::kControlsAsset);
    audio_.reset();
    tweens_.reset();
    ui_.reset();
    input_.reset();
    world_.reset();
    engine_.reset();
    // Fixed values are written here, not the ones found on entry, so a caller with other time or
    // gravity settings has to set them again.
    engine::Time::timeScale = 1;
    engine::Time::fixedDeltaTime = 0.02f;
    engine::Physics2D::SetGravity({0, -9.81f});
  }
  HeadlessRace(const HeadlessRace&) = delete;
  HeadlessRace& operator=(const HeadlessRace&) = delete;

  engine::Engine& engine() { return *engine_; }
  // One frame carrying exactly one physics step.
  void Step() {
    clock_->Advance(RaceCheck::kStep);
    engine_->Frame();
  }

 private:
  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::PhysicsWorld> world_;
  std::unique_ptr<engine::InputModule> input_;
  std::unique_ptr<engine::UiModule> ui_;
  std::unique_ptr<engine::TweenModule> tweens_;
  std::unique_ptr<engine::AudioSystem> audio_;
};

}  // namespace

const char* RiderName(Rider rider) {
  for (const auto& r : kRiders)
    if (r.rider == rider) return r.name;
  return "?";
}

// The match is exact, including case, and an unknown name gives an empty result for the caller to
// handle.
std::optional<Rider> RiderNamed(const std::string& name) {
  for (const auto& r : kRiders)
    if (name == r.name) return r.rider;
  return std::nullopt;
}

const char* FieldName(Field field) {
  switch (field) {
    case Field::two:
      return "2 racers";
    case Field::four:
      return "4 racers";
    case Field::six:
      return "6 racers";
    case Field::alone:
      break;
  }
  return "alone";
}

// The rider is included, so Race subtracts one to get the number of rivals, and a field of six
// asks for five.
int RacersIn(Field field) {
  switch (field) {
    case Field::two:
      return 2;
    case Field::four:
      return 4;
    case Field::six:
      return 6;
    case Field::alone:
      break;
  }
  return 1;
}

// With no rivals the race is settled as soon as the rider finishes, gets stuck or runs out of
// time.
RaceResult RaceCheck::Ride(const game::LevelFile& level, Rider rider, int bike, float timeLimit) {
  return Race(level, rider, bike, Field::alone, true, timeLimit);
}

// Distances are compared with the bikes' x directly, which relies on the scene placing the start
// at x 0. With untilSettled the run stops once the place is known; without it, it goes on after
// the finish to measure the gap.
RaceResult RaceCheck::Race(const game::LevelFile& level, Rider rider, int bike, Field field, bool untilSettled,
                           float timeLimit) {
  HeadlessRace race;
  const game::BikeCatalog catalog = game::BikeCatalog::Load();
  // True for easy, medium, hard and extrahard, which the game's own AI rides.
  const bool computer = rider != Rider::throttle && rider != Rider::autoplay && rider != Rider::skilled;
  const bool scripted = rider == Rider::throttle || rider == Rider::skilled;
  game::BikeSpec spec;
  if (computer && !catalog.rivals.empty()) {
    spec = catalog.rivals.front();
  } else if (!catalog.playerBikes.empty()) {
    // The index is clamped, so with three bikes a 7 picks the last one and a -1 the first.
    spec = catalog.playerBikes.at(
        static_cast<std::size_t>(std::clamp(bike, 0, static_cast<int>(catalog.playerBikes.size()) - 1)));
  }
  // The rivals a race of this size sets up.
  const std::size_t rivalCount = std::min(catalog.rivals.size(), static_cast<std::size_t>(RacersIn(field) - 1));
  // Filled in by the scene callback and owned by the scene, so these pointers hold only while
  // `race` is alive.
  game::RaceManager* manager = nullptr;
  game::BikeController* controller = nullptr;
  std::vector<game::BikeController*> rivals;
  std::vector<engine::GameObject*> coins;
  race.engine().RegisterScene("LevelCheckRace", [&](engine::Scene& s) {
    manager = s.CreateObject("RaceManager").AddComponent<game::RaceManager>();
    s.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    const game::BuiltLevel built = game::LevelBuilder::Build(s, level);
    built.root->SetActive(true);
    // Gathered before the race, while all of them are still there, so that the ones taken can be
    // counted at the end. Only direct children of the level object are looked at.
    for (int i = 0; i < built.root->transform().childCount(); ++i)
      if (engine::GameObject* child = &built.root->transform().GetChild(i)->gameObject();
          child->tag == game::DestroyPlayer::kCoinTag)
        coins.push_back(child);
    game::BuiltBike mine =
        game::BikeBuilder::Build(s, computer ? "AIBike0" : "PlayerBike", spec, nullptr, true, level.theme,
                                 computer ? game::controlType::AI : game::controlType::PLAYER);
    mine.chassis->transform().localPosition.y = game::BikeBuilder::RestHeight();
    controller = mine.controller;
    if (computer) controller->difficulty = StrengthOf(rider);
    if (rider == Rider::autoplay) {
      auto* pilot = s.CreateObject("AutoPilot").AddComponent<game::AutoPilot>();
      pilot->bike = controller;
      pilot->pressContinue = false;
    }
    for (std::size_t i = 0; i < rivalCount; ++i) {
      game::BuiltBike rival = game::BikeBuilder::Build(s, fmt::format("AIBike{}", i), catalog.rivals[i], nullptr, true,
                                                       level.theme, game::controlType::AI);
      rival.chassis->transform().localPosition.y = game::BikeBuilder::RestHeight();
      // Only a race of two takes its strength from the level number. In larger fields the rivals
      // keep what the builder gave them.
      if (field == Field::two) rival.controller->difficulty = game::GameManager::DifficultyForLevel(level.number);
      rivals.push_back(rival.controller);
    }
  });
  race.engine().LoadSceneNow("LevelCheckRace");
  race.Step();
  manager->StartRace();
  std::optional<ScriptedRider> script;
  if (scripted) script.emplace(*controller, rider == Rider::skilled);

  RaceResult result;
  result.length = level.finishPoint.x - level.start.x;
  result.racers = 1 + static_cast<int>(rivals.size());
  std::vector<std::optional<float>> rivalTimes(rivals.size());
  float lastHeadway = 0, headwayAt = 0;
  // Read after the scene's first step, so that step is not part of any time.
  const float startedAt = engine::Time::fixedTime;
  // Until the rider is home, every rival that is home counts as ahead; afterwards only those with
  // a smaller time do. A rider at 62.0 with rivals at 60.5 and 63.0 has one ahead.
  auto rivalsAhead = [&] {
    int ahead = 0;
    for (const auto& t : rivalTimes) ahead += t && (!result.finished || *t < result.raceTime);
    return ahead;
  };
  // Also true when there are no rivals, so the loop tests for an empty field itself; otherwise a
  // solo ride would end after one step.
  auto rivalsDone = [&] {
    return std::all_of(rivalTimes.begin(), rivalTimes.end(), [](const auto& t) { return t.has_value(); });
  };
  for (;;) {
    race.Step();
    const float now = engine::Time::fixedTime - startedAt;
    for (std::size_t i = 0; i < rivals.size(); ++i)
      if (!rivalTimes[i] && rivals[i]->body->position().x >= result.length) rivalTimes[i] = now;
    // The rider's figures are frozen from here on. The loop only waits for one rival to arrive, or
    // gives up after kGapSeconds.
    if (result.finished) {
      // On for the gap to the first rival home after the rider.
      if (rivalsDone() ||
          std::any_of(rivalTimes.begin(), rivalTimes.end(), [](const auto& t) { return t.has_value(); }) ||
          now - result.raceTime >= kGapSeconds)
        break;
      continue;
    }
    // Written on every step until the finish, so a ride that ends early reports the time at which
    // it stopped.
    result.raceTime = now;
    float tilt = controller->transform().eulerAngles().z;
    // Euler angles run from 0 to 360: a bike at 350 is tilted by 10 degrees, not by 350.
    if (tilt > 180) tilt -= 360;
    result.worstTilt = std::max(result.worstTilt, std::abs(tilt));
    const float x = controller->body->position().x;
    // The furthest point reached, so rolling back down a slope takes nothing away.
    result.distance = std::max(result.distance, x);
    if (x >= result.length) {
      result.finished = true;
      // Rivals home in the same step count as behind.
      for (auto& t : rivalTimes)
        if (t && *t >= now) t.reset();
      // A rival already home fixes the gap, so there is nothing left to wait for. If none is, the
      // rivals cleared above get a new time one step later.
      if (untilSettled || rivals.empty() || rivalsAhead() > 0) break;
      continue;
    }
    if (untilSettled && !rivals.empty() && rivalsDone()) break;  // last whatever comes
    // Half a step of tolerance keeps rounding in the summed time from letting one step too many
    // through.
    if (now >= timeLimit - kStep / 2) break;
    // The mark moves only after a gain of kHeadway, so a bike rocking back and forth on one spot
    // still runs into the stuck limit.
    if (result.distance >= lastHeadway + kHeadway) {
      lastHeadway = result.distance;
      headwayAt = now;
    } else if (now - headwayAt >= kStuckSeconds) {
      result.stuck = true;
      break;
    }
    // Runs after the step, so the keys chosen here act in the next one.
    if (script) script->Ride();
  }
  // The destructor injects key events, so it has to run while the engine and its input module
  // still exist.
  script.reset();
  if (rider == Rider::autoplay) game::AutoPilot::ResetCareer();

  // A rider who did not finish is placed behind each rival that did: with two home, third.
  result.place = 1 + rivalsAhead();
  std::optional<float> best;
  for (const auto& t : rivalTimes)
    if (t && (!best || *t < *best)) best = *t;
  // Positive when the rider came in behind the best rival: 62.0 against 60.5 gives 1.5. It is
  // negative when the rider won, and left unset if either of them never got home.
  if (result.finished && best) result.gap = result.raceTime - *best;
  // A coin counts as taken when its object has been switched off. The scene is still loaded here,
  // because `race` goes only on return.
  result.coins = static_cast<int>(
      std::count_if(coins.begin(), coins.end(), [](const engine::GameObject* c) { return !c->activeSelf(); }));
  return result;
}

}  // namespace levelcheck
