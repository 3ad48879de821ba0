#pragma once
// Where the parts of a bike sit in the chassis's local space (metres, the bike facing +x, origin near the
// centre of mass). The physics builder places wheels and joints with the same numbers so the drawing fits.
#include "platform/engine/Math.hpp"

namespace game {

struct BikeGeometry {
  static constexpr float kWheelRadius = 0.325f;
  static constexpr engine::Vector2 kRearAxle{-0.72f, -0.30f};
  static constexpr engine::Vector2 kFrontAxle{0.73f, -0.30f};
  static constexpr float kWheelbase = kFrontAxle.x - kRearAxle.x;
  // The fork's steering head (top of the fork, fixed to the frame) and the swing arm's pivot.
  static constexpr engine::Vector2 kSteeringHead{0.43f, 0.36f};
  static constexpr engine::Vector2 kSwingArmPivot{-0.10f, -0.13f};
  // Contact points of the rider.
  static constexpr engine::Vector2 kHipSeat{-0.19f, 0.50f};  // hip joint when seated
  static constexpr engine::Vector2 kGrip{0.33f, 0.52f};
  static constexpr engine::Vector2 kPeg{-0.03f, -0.10f};
  static constexpr engine::Vector2 kSeatGrab{-0.46f, 0.40f};
  static constexpr engine::Vector2 kSeatStand{-0.08f, 0.42f};  // where feet stand on the seat
  // Ground below the wheels when the suspension rests, for placing a bike on a track.
  static constexpr float kGroundY = kRearAxle.y - kWheelRadius;
};

}  // namespace game
