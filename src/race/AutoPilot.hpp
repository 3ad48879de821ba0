#pragma once
// The --autoplay rider: rides the player's bike through the same keys a player would hold (throttle, the two
// leans), keeps the chassis level with the ground it will land on while in the air, presses the stunt button
// when it shows, and presses the buttons a player would press on the race's panels (objective OK, snow offer
// declined, bike offer closed, continue on the level-complete page). It lives in the race scene, so a career
// keeps going as each continue reloads the scene with a new rider. What each race came to goes into the run
// report's "race" section, one record per race ridden in this run.
// A run it cannot do ends with an error rather than riding on forever: a race without its level, no headway
// for kNoHeadwaySeconds, or a race not over after kLongestRace.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Behaviour.hpp"
#include "race/BikeController.hpp"
#include "race/RaceReport.hpp"

namespace game {

class AutoPilot : public engine::Behaviour {
 public:
  static constexpr const char* kReportSection = RaceReport::kReportSection;
  // The buttons it presses, by object name.
  static constexpr const char* kObjectiveOk = "OkObj";
  static constexpr const char* kHelpContinue = "HelpContinueClick";
  static constexpr const char* kSnowDecline = "AfterSnowLevelCheck";
  static constexpr const char* kAdClose = "AdClose";
  static constexpr const char* kBikeOfferClose = "CloseRewardPanel";
  static constexpr const char* kContinue = "ContinueBtnClick";
  static constexpr const char* kStunt = "PerformStunts";
  // The keys it holds.
  static constexpr const char* kThrottleKey = "UpArrow";
  static constexpr const char* kBrakeKey = "DownArrow";
  static constexpr const char* kLeanBackKey = "LeftArrow";
  static constexpr const char* kLeanForwardKey = "RightArrow";

  // Real seconds a button has been showing before it is pressed, like a player taking it in; the
  // level-complete page gets longer, so its coins are counted up before leaving.
  static constexpr float kPressDelay = 0.4f;
  static constexpr float kContinueDelay = 2.0f;
  // Lean leaves the target alone within this much (the lean moves 0.1 a physics step).
  static constexpr float kLeanBand = 0.15f;
  // Stuck: slower than this on the ground for this long backs up for a moment.
  static constexpr float kStuckSpeed = 0.5f;
  static constexpr float kStuckSeconds = 3.0f;
  static constexpr float kReverseSeconds = 0.6f;
  // Giving up, in unscaled seconds (the simulated clock of a headless run): without a metre of headway along
  // the track before the finish for this long, or this long after the race scene opened without leaving it.
  static constexpr float kNoHeadwaySeconds = 60.0f;
  static constexpr float kHeadway = 1.0f;
  static constexpr float kLongestRace = 900.0f;

  engine::Ref<BikeController> bike;  // the player's; found through the race when empty
  bool pressContinue = true;         // lead on to the next level, so a career goes on
  bool pressStunts = true;

  // The level the last continue of this run led to; 0 before any. The next race scene rides it.
  static inline int continuedTo = 0;

  // The lean to aim for, -2..2 (positive leans forward, which turns the nose down), from the chassis tilt
  // and spin (degrees, counter-clockwise = nose up) and the slope of the ground below or under the wheels.
  static float TargetLean(bool airborne, float tilt, float spin, float groundSlope);
  // The lean key to hold for the lean the bike has now: +1 forward, -1 back, 0 neither.
  static int LeanKeyFor(float current, float target);
  // Degrees in (-180, 180].
  static float Wrap(float degrees);

  // This race so far: level, racers, finish order with times, my rank, coins, unlocked levels, race time.
  nlohmann::json Report() const;
  // The report section: the race being ridden (or the last one) with every race of the run under "races".
  static nlohmann::json CareerReport();
  // Whether the rider has been in this run's races.
  static bool Rode();
  // Forgets the run's races (tests).
  static void ResetCareer();

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // A button it presses, kept once found by name; looked up again only when the kept object is gone.
  struct KeptButton {
    const char* name;
    engine::Ref<engine::GameObject> object;
  };

  BikeController* Bike() const;
  engine::GameObject* Shown(KeptButton& button);
  void PressPanels();
  bool PressWhenShown(KeptButton& button, float delay);
  // True while a test ad covers the screen (closing it when it may be closed).
  bool CloseAds();
  void Ride(BikeController& rider);
  void Hold(const char* key, bool down);
  void ReleaseAll();
  void NoteContinue();
  // Ends the run with an error when this race cannot be ridden to its end; true when it did.
  bool GiveUpIfHopeless(const BikeController* rider);
  void GiveUp(const std::string& why);

  static inline std::vector<nlohmann::json> career_;
  static inline engine::Ref<AutoPilot> current_;

  KeptButton objectiveOk_{kObjectiveOk, {}};
  KeptButton helpContinue_{kHelpContinue, {}};
  KeptButton snowDecline_{kSnowDecline, {}};
  KeptButton bikeOfferClose_{kBikeOfferClose, {}};
  KeptButton continue_{kContinue, {}};
  KeptButton stunt_{kStunt, {}};
  // The controller of the race's player bike, kept while that bike stays the player's.
  mutable engine::Ref<BikeController> playerBike_;

  std::map<std::string, bool> held_;
  std::map<std::string, float> shownSince_;  // real time a button was first seen showing
  std::vector<std::string> presses_;  // the race's own buttons
  int adsClosed_ = 0;
  int totalCoinsBefore_ = 0;
  std::string unlockKey_;
  int unlockedBefore_ = 0;
  int coinsPicked_ = 0;
  int stunts_ = 0;
  bool stuntPressedThisJump_ = false;
  bool continued_ = false;
  bool finishedCareer_ = false;
  float stuckFor_ = 0;
  float reverseFor_ = 0;
  float raceStartedAt_ = -1;  // scaled time the race started
  bool recorded_ = false;
  float openedAt_ = -1;            // unscaled time of the first update
  float headwayAt_ = -1;           // unscaled time the furthest point was last pushed on by a metre
  std::optional<float> furthest_;  // furthest x of the player's bike
  std::string gaveUp_;             // why the bot gave up; empty while it rides
};

}  // namespace game
