#pragma once
// Puts the race into the run report's "race" section, whoever rides it: level, size, bike, how the race was
// entered, whether it started and ended, the player's place and the finish order. With the --autoplay rider
// in the run the section is the rider's (the same fields and its own); otherwise it is this race, or the
// last one of the run once the race scene is gone, with every race of the run under "races".
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/Behaviour.hpp"

namespace game {

class BikeController;

class RaceReport : public engine::Behaviour {
 public:
  static constexpr const char* kReportSection = "race";

  // What the live race came to so far. `rider` is the player's bike (null: none chosen yet); `startedAt` the
  // scaled time the race started (negative: not yet), for the race time before the player's record has it.
  static nlohmann::json Describe(const BikeController* rider, float startedAt);
  static nlohmann::json Section();
  // A run's section: the live race (when it is not recorded yet) or else the last one recorded, with every
  // race of the run under "races".
  static nlohmann::json RunSection(const std::vector<nlohmann::json>& recorded, const nlohmann::json* live,
                                   bool autoplay);
  // Forgets the run's races (tests).
  static void ResetRun();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  nlohmann::json Report() const;
  const BikeController* PlayerBike() const;

  static inline std::vector<nlohmann::json> races_;
  static inline engine::Ref<RaceReport> current_;

  mutable engine::Ref<BikeController> playerBike_;
  float startedAt_ = -1;
  bool recorded_ = false;
};

}  // namespace game
