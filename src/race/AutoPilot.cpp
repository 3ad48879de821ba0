#include "race/AutoPilot.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "ads/AdsManager.hpp"
#include "career/GameEnum.hpp"
#include "career/LevelSelection.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Automatable.hpp"
#include "platform/engine/Driver.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/physics/Physics2D.hpp"
#include "platform/services/ads/TestAdScreen.hpp"
#include "race/GameManager.hpp"
#include "race/RaceManager.hpp"
#include "race/RaceReport.hpp"

namespace game {

namespace {

using engine::Vector2;

constexpr int kNotBikes = ~(1 << 8);     // the bikes' layer
constexpr float kLookDown = 30.0f;       // how far below the bike the landing ground is looked for
constexpr float kSteepestLanding = 35.0f;

bool Showing(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

bool Covers(const engine::Ref<engine::GameObject>& overlay) { return overlay && overlay->activeInHierarchy(); }

// Presses the first usable button (or other pressable) on the object, as a finger would.
bool Press(engine::GameObject& object) {
  for (auto& c : object.components())
    if (auto* p = dynamic_cast<engine::Pressable*>(c.get()); p && c->isActiveAndEnabled())
      if (p->Press()) return true;
  return false;
}

std::string UnlockKeyOf(playVs size) {
  switch (size) {
    case playVs::twoPlayers: return std::string(GameEnum::levelUnlocked_twoPlayers);
    case playVs::fourPlayers: return std::string(GameEnum::levelUnlocked_fourPlayers);
    case playVs::sixPlayers: return std::string(GameEnum::levelUnlocked_sixPlayers);
    case playVs::onePlayer: break;
  }
  return {};  // a lone ride unlocks nothing
}

int TotalCoins() { return engine::Prefs::GetInt(GameEnum::totalCoins); }

// Slope of a surface, degrees counter-clockwise from level, from its normal.
float SlopeOf(Vector2 normal) { return std::atan2(-normal.x, normal.y) * engine::kRad2Deg; }

// The slope of the ground straight below, level when there is none within reach.
float GroundSlopeBelow(Vector2 from) {
  const bool triggers = engine::Physics2D::queriesHitTriggers();
  engine::Physics2D::SetQueriesHitTriggers(false);
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast(from, {0, -1}, kLookDown, kNotBikes);
  engine::Physics2D::SetQueriesHitTriggers(triggers);
  if (!hit) return 0;
  return std::clamp(SlopeOf(hit.normal), -kSteepestLanding, kSteepestLanding);
}

}  // namespace

// ---------------------------------------------------------------- riding rules

float AutoPilot::Wrap(float degrees) {
  float z = std::fmod(degrees, 360.0f);
  if (z > 180.0f) z -= 360.0f;
  if (z <= -180.0f) z += 360.0f;
  return z;
}

float AutoPilot::TargetLean(bool airborne, float tilt, float spin, float groundSlope) {
  const float relative = Wrap(tilt - groundSlope);
  if (airborne) {
    // Where the tilt is heading a moment from now; the lean sets the spin while it is held.
    const float heading = relative + spin * 0.15f;
    if (std::abs(heading) < 4.0f) return 0;
    return std::clamp(heading / 20.0f, -2.0f, 2.0f);
  }
  // On the ground only a wheelie or a nose dive past 30 degrees is corrected.
  if (relative > 30.0f) return std::clamp((relative - 20.0f) / 20.0f, 0.0f, 2.0f);
  if (relative < -30.0f) return std::clamp((relative + 20.0f) / 20.0f, -2.0f, 0.0f);
  return 0;
}

int AutoPilot::LeanKeyFor(float current, float target) {
  if (current < target - kLeanBand) return 1;
  if (current > target + kLeanBand) return -1;
  return 0;
}

// ---------------------------------------------------------------- lifecycle

void AutoPilot::Start() {
  current_ = this;
  totalCoinsBefore_ = TotalCoins();
  if (GameManager* gm = GameManager::_instance.get()) {
    unlockKey_ = UnlockKeyOf(gm->PlayVs);
    if (!unlockKey_.empty()) unlockedBefore_ = engine::Prefs::GetInt(unlockKey_, 1);
  }
  engine::Driver::SetReportSection(kReportSection, &AutoPilot::CareerReport);
  engine::Log::Info("Autoplay rides level {0}", LevelSelection::levelNumber);
}

void AutoPilot::OnDisable() { ReleaseAll(); }

void AutoPilot::OnDestroy() {
  ReleaseAll();
  if (!recorded_) {
    career_.push_back(Report());
    recorded_ = true;
  }
}

void AutoPilot::Update() {
  coinsPicked_ = std::max(coinsPicked_, engine::Prefs::GetInt("Mycoins"));
  if (GiveUpIfHopeless(Bike())) {
    ReleaseAll();
    return;
  }
  PressPanels();
  BikeController* rider = Bike();
  if (rider) {
    Ride(*rider);
  } else {
    ReleaseAll();
  }
}

BikeController* AutoPilot::Bike() const {
  if (bike) return bike.get();
  if (GameManager* gm = GameManager::_instance.get(); gm && gm->currentPlayerBike) {
    // Found again when the race names another bike the player's (or the kept one went).
    if (!playerBike_ || playerBike_->gameObject() != gm->currentPlayerBike.get())
      playerBike_ = gm->currentPlayerBike->GetComponent<BikeController>();
    if (playerBike_) return playerBike_.get();
  }
  BikeController* last = BikeController::instance.get();
  return last && last->controltype == controlType::PLAYER ? last : nullptr;
}

// ---------------------------------------------------------------- giving up

bool AutoPilot::GiveUpIfHopeless(const BikeController* rider) {
  if (!gaveUp_.empty()) return true;
  GameManager* gm = GameManager::_instance.get();
  const int level = gm ? gm->levelNumber : LevelSelection::levelNumber;
  if (gm && gm->missingLevel() > 0) {
    GiveUp(fmt::format("level {} cannot be ridden: its file is missing or damaged", gm->missingLevel()));
    return true;
  }
  const float now = engine::Time::realtimeSinceStartup;
  if (openedAt_ < 0) openedAt_ = headwayAt_ = now;
  if (now - openedAt_ >= kLongestRace) {
    GiveUp(fmt::format("level {} is not over after {:.0f} s", level, now - openedAt_));
    return true;
  }
  if (rider && rider->reachedFinish) return false;
  if (const engine::Rigidbody2D* body = rider ? rider->body.get() : nullptr) {
    const float x = body->position().x;
    if (!furthest_) {
      furthest_ = x;
    } else if (x >= *furthest_ + kHeadway) {
      furthest_ = x;
      headwayAt_ = now;
    }
  }
  if (now - headwayAt_ >= kNoHeadwaySeconds) {
    GiveUp(fmt::format("no headway on level {} for {:.0f} s ({:.0f} s after the race scene opened)", level,
                       now - headwayAt_, now - openedAt_));
    return true;
  }
  return false;
}

void AutoPilot::GiveUp(const std::string& why) {
  gaveUp_ = why;
  engine::Log::Error("Autoplay gives up: {0}", why);
  engine::Application::QuitWithError(1, "dirtline: autoplay gave up: " + why);
}

// ---------------------------------------------------------------- buttons

engine::GameObject* AutoPilot::Shown(KeptButton& button) {
  if (!button.object) button.object = engine::GameObject::FindIncludingInactive(button.name);
  engine::GameObject* object = button.object.get();
  return object && !object->destroyed && object->activeInHierarchy() ? object : nullptr;
}

bool AutoPilot::PressWhenShown(KeptButton& button, float delay) {
  engine::GameObject* shown = Shown(button);
  if (!shown) {
    shownSince_.erase(button.name);
    return false;
  }
  const float now = engine::Time::realtimeSinceStartup;
  auto [at, fresh] = shownSince_.try_emplace(button.name, now);
  if (now - at->second < delay) return false;
  shownSince_.erase(at);
  if (!Press(*shown)) return false;
  presses_.emplace_back(button.name);
  engine::Log::Info("Autoplay pressed {0}", button.name);
  return true;
}

bool AutoPilot::CloseAds() {
  engine::TestAdScreen* ad = engine::TestAdScreen::Current();
  if (!ad) {
    shownSince_.erase(kAdClose);
    // The ad breaks' overlays take every tap as well.
    AdsManager* ads = AdsManager::Instance();
    return ads && (Covers(ads->AdBreak) || Covers(ads->RewardAdBreak) || Covers(ads->AdBreakAppopn));
  }
  if (!ad->closable()) return true;
  // Closed like a player does, a moment after the close button comes up (a rewarded ad's reward is lost).
  const float now = engine::Time::realtimeSinceStartup;
  auto [at, fresh] = shownSince_.try_emplace(kAdClose, now);
  if (now - at->second < kPressDelay) return true;
  shownSince_.erase(at);
  ad->Close();
  ++adsClosed_;
  engine::Log::Info("Autoplay pressed {0}", kAdClose);
  return true;
}

void AutoPilot::PressPanels() {
  // Nothing under a full-screen ad can be pressed.
  if (CloseAds()) return;
  PressWhenShown(objectiveOk_, kPressDelay);
  PressWhenShown(helpContinue_, kPressDelay);
  PressWhenShown(snowDecline_, kPressDelay);
  PressWhenShown(bikeOfferClose_, kPressDelay);
  if (pressContinue && !continued_ && Shown(continue_)) {
    // The record is taken before the press: the page then reloads the scene.
    const int next = LevelSelection::levelNumber;
    GameManager* race = GameManager::_instance.get();
    if (race && next > static_cast<int>(race->levels.size()) && !finishedCareer_) {
      // Past the last level there is nothing more to ride: the run ends with the career.
      finishedCareer_ = true;
      nlohmann::json last = Report();
      last["nextLevel"] = nullptr;
      last["presses"] = presses_;
      career_.push_back(std::move(last));
      recorded_ = true;
      engine::Log::Info("Autoplay finished the career at level {0}", next - 1);
      engine::Application::Quit();
      return;
    }
    nlohmann::json record = Report();
    if (PressWhenShown(continue_, kContinueDelay)) {
      continued_ = true;
      record["continued"] = true;
      record["nextLevel"] = next;
      record["presses"] = presses_;
      career_.push_back(std::move(record));
      recorded_ = true;
      continuedTo = next;
    }
  }

  // The stunt button once each time it shows; the level-1 stunt lesson waits, frozen, for the same press.
  GameManager* gm = GameManager::_instance.get();
  if (!pressStunts || !gm) return;
  if (!Showing(gm->stuntBtn)) {
    stuntPressedThisJump_ = false;
    return;
  }
  engine::GameObject* stunt = Shown(stunt_);
  if (!stuntPressedThisJump_ && stunt && Press(*stunt)) {
    stuntPressedThisJump_ = true;
    ++stunts_;
  }
}

// ---------------------------------------------------------------- keys

void AutoPilot::Hold(const char* key, bool down) {
  bool& held = held_[key];
  if (held == down) return;
  if (engine::Input::InjectKeyByName(key, down)) held = down;
}

void AutoPilot::ReleaseAll() {
  for (auto& [key, held] : held_)
    if (held && engine::Input::InjectKeyByName(key, false)) held = false;
}

void AutoPilot::Ride(BikeController& rider) {
  RaceManager* race = RaceManager::_instance.get();
  GameManager* gm = GameManager::_instance.get();
  const bool racing = race && race->isRaceStarted && !rider.reachedFinish;
  // On level 1 the throttle itself starts the race once the hint asks for it.
  const bool asked = gm && Showing(gm->accelerateUi);
  if (racing && raceStartedAt_ < 0) raceStartedAt_ = engine::Time::time;
  if ((!racing && !asked) || !rider.body) {
    ReleaseAll();
    stuckFor_ = reverseFor_ = 0;
    return;
  }

  const engine::Rigidbody2D& body = *rider.body;
  const bool airborne = !rider.rayHit_back && !rider.rayHit_front;
  const float tilt = Wrap(body.rotation());
  float slope = 0;
  if (airborne)
    slope = GroundSlopeBelow(body.position());
  else if (rider.rayHit_back)
    slope = SlopeOf(rider.rayHit_back.normal);
  else
    slope = SlopeOf(rider.rayHit_front.normal);

  // Held up against something on the ground: back off for a moment, then go again.
  const float dt = engine::Time::deltaTime;
  if (reverseFor_ > 0) {
    reverseFor_ -= dt;
  } else if (racing && !airborne && std::abs(body.velocity().x) < kStuckSpeed) {
    stuckFor_ += dt;
    if (stuckFor_ >= kStuckSeconds) {
      stuckFor_ = 0;
      reverseFor_ = kReverseSeconds;
    }
  } else {
    stuckFor_ = 0;
  }
  const bool reversing = reverseFor_ > 0;
  Hold(kBrakeKey, reversing);
  Hold(kThrottleKey, !reversing);

  const int lean = LeanKeyFor(rider._horizontal, TargetLean(airborne, tilt, body.angularVelocity(), slope));
  Hold(kLeanForwardKey, lean > 0);
  Hold(kLeanBackKey, lean < 0);
}

// ---------------------------------------------------------------- report

nlohmann::json AutoPilot::Report() const {
  nlohmann::json r = RaceReport::Describe(Bike(), raceStartedAt_);
  const int after = TotalCoins();
  r["coins"] = {{"before", totalCoinsBefore_},
                {"after", after},
                {"paid", static_cast<long long>(after) - totalCoinsBefore_},
                {"picked", coinsPicked_}};
  if (!unlockKey_.empty())
    r["unlockedLevels"] = {{"key", unlockKey_},
                           {"before", unlockedBefore_},
                           {"after", engine::Prefs::GetInt(unlockKey_, 1)}};
  else
    r["unlockedLevels"] = nullptr;
  r["stunts"] = stunts_;
  r["continued"] = continued_;
  r["nextLevel"] = LevelSelection::levelNumber;
  r["presses"] = presses_;
  r["adsClosed"] = adsClosed_;
  if (!gaveUp_.empty()) r["gaveUp"] = gaveUp_;
  // Read as the race is recorded, so a run of races shows whether each one leaves memory behind.
  r["residentKb"] = engine::Application::ResidentMemoryKb();
  return r;
}

nlohmann::json AutoPilot::CareerReport() {
  const AutoPilot* live = current_.get();
  if (!live || live->recorded_) return RaceReport::RunSection(career_, nullptr, true);
  const nlohmann::json report = live->Report();
  return RaceReport::RunSection(career_, &report, true);
}

bool AutoPilot::Rode() { return current_ || !career_.empty(); }

void AutoPilot::ResetCareer() {
  career_.clear();
  current_.reset();
  continuedTo = 0;
}

}  // namespace game
