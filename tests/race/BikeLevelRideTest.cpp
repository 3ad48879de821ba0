// Every bike on every shipped level, ridden as a player would at full throttle: with a rider who levels the
// bike in the air with the lean controls, each must reach the finish; on the first levels the throttle alone
// must do. Checks the bikes' tuning against the levels' hills, kickers and landings.
#include <fmt/format.h>

#include <cmath>
#include <string>

#include "platform/engine/input/KeyCode.hpp"
#include "race/BikeTestRig.hpp"
#include "scenes/LevelBuilder.hpp"
#include "scenes/LevelLibrary.hpp"

namespace {

using engine::KeyCode;

struct RideCase {
  int level;  // from 1
  int bike;   // garage index
  bool balance;
};

struct RideResult {
  bool finished = false;
  float raceTime = 0;
  float worstTilt = 0;  // degrees from upright
  float distance = 0;   // along x from the start
  float length = 0;     // start to finish point
};

class BikeLevelRide : public biketest::BikeRig, public ::testing::WithParamInterface<RideCase> {
 protected:
  static constexpr float kTimeLimit = 80;  // race seconds

  RideResult Ride(const RideCase& ride) {
    const game::LevelFile& level = BuildOnLevel(ride.level, ride.bike);
    Step();
    race_->StartRace();
    engine::Input::InjectKey(KeyCode::W, true);

    RideResult result;
    result.length = level.finishPoint.x - level.start.x;
    bool back = false, forward = false;
    for (int frame = 1; frame <= kTimeLimit * 60; ++frame) {
      Step();
      float tilt = controller_->transform().eulerAngles().z;
      if (tilt > 180) tilt -= 360;
      result.worstTilt = std::max(result.worstTilt, std::abs(tilt));
      result.distance = controller_->body->position().x;
      result.raceTime = static_cast<float>(frame) / 60;
      if (result.distance >= result.length) {
        result.finished = true;
        break;
      }
      if (std::abs(tilt) > 120) break;  // upside down: this ride is over
      if (!ride.balance) continue;
      // In the air, lean against where the tilt is heading.
      const bool airborne = !controller_->rayHit_back && !controller_->rayHit_front;
      const float heading = tilt + controller_->body->angularVelocity() * 0.3f;
      const bool wantBack = airborne && heading < -15, wantForward = airborne && heading > 15;
      if (wantBack != back) engine::Input::InjectKey(KeyCode::A, back = wantBack);
      if (wantForward != forward) engine::Input::InjectKey(KeyCode::D, forward = wantForward);
    }
    return result;
  }
};

TEST_P(BikeLevelRide, ReachesTheFinish) {
  const RideResult r = Ride(GetParam());
  EXPECT_TRUE(r.finished) << "stopped at x " << r.distance << " of " << r.length << " after " << r.raceTime
                          << " s, worst tilt " << r.worstTilt;
  // Pinned at the speed cap most of the way.
  if (r.finished) {
    EXPECT_LT(r.raceTime, r.length / 18.0f * 1.35f);
  }
}

std::vector<RideCase> Cases() {
  std::vector<RideCase> cases;
  for (int level = 1; level <= 7; ++level)
    for (int bike = 0; bike < 10; ++bike) cases.push_back({level, bike, true});
  for (int level = 1; level <= 2; ++level)
    for (int bike = 0; bike < 10; ++bike) cases.push_back({level, bike, false});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(BikeLevelRide, BikeLevelRide, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<RideCase>& info) {
                           return fmt::format("Level{}Bike{}{}", info.param.level, info.param.bike,
                                              info.param.balance ? "Balanced" : "ThrottleOnly");
                         });

}  // namespace
