#pragma once
// Small value types of the 2D physics: body kinds, force modes, axis locks, joint settings, contact points.
// Units at this interface: metres, kilograms, seconds, degrees.
#include <cstdint>

#include "platform/engine/Math.hpp"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Force: a continuous push (N) for the next step. Impulse: an instant change of momentum (N s).
enum class ForceMode2D { Force, Impulse };

// None: the transform shows the last physics pose. Interpolate: the pose between the last two steps (one step
// behind, always smooth). Extrapolate: the last pose moved on by the body's velocity.
enum class RigidbodyInterpolation2D { None, Interpolate, Extrapolate };

enum class RigidbodyConstraints2D : std::uint32_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezeRotation = 4,
  FreezePosition = 3,
  FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints2D operator~(RigidbodyConstraints2D a) {
  return static_cast<RigidbodyConstraints2D>(~static_cast<std::uint32_t>(a) & 7u);
}
constexpr RigidbodyConstraints2D& operator|=(RigidbodyConstraints2D& a, RigidbodyConstraints2D b) { return a = a | b; }
constexpr RigidbodyConstraints2D& operator&=(RigidbodyConstraints2D& a, RigidbodyConstraints2D b) { return a = a & b; }
constexpr bool HasFlag(RigidbodyConstraints2D value, RigidbodyConstraints2D flag) {
  return (static_cast<std::uint32_t>(value) & static_cast<std::uint32_t>(flag)) == static_cast<std::uint32_t>(flag);
}

// Spring of a wheel joint. frequency in Hz (0 or less: no spring, the wheel slides freely along the axis),
// angle in degrees: the axis direction in the space of the joint's own object (90 = its local up).
struct JointSuspension2D {
  float dampingRatio = 0.7f;
  float frequency = 2.0f;
  float angle = 90.0f;
  constexpr bool operator==(const JointSuspension2D&) const = default;
};

// motorSpeed in degrees per second of the connected body relative to the joint's body; torque in N m.
struct JointMotor2D {
  float motorSpeed = 0.0f;
  float maxMotorTorque = 10000.0f;
  constexpr bool operator==(const JointMotor2D&) const = default;
};

// normal: unit vector pointing from the other collider towards the one receiving the callback.
// separation: negative when the shapes overlap (metres).
struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;
  float separation = 0.0f;
};

}  // namespace engine
