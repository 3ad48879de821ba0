/*
 * Applies the aspect-ratio correction to a single object. Correct turns the direction into a list
 * of axis indices, then for each axis reads the chosen property, passes that component through
 * CorrectValue and writes the result back. UIResolutionSet calls it with the shared multiplier.
 */
#include "screen/ObjectCustom.hpp"

#include <cmath>
#include <span>

namespace game {
namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

float& Component(engine::Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The arrays are static because the returned span only points at them. A value outside the enum
// gives an empty span, and Correct then changes nothing.
std::span<const int> AxesOf(Direction direction) {
  static constexpr int kX[] = {0}, kY[] = {1}, kZ[] = {2}, kXY[] = {0, 1}, kYZ[] = {1, 2}, kXZ[] = {0, 2},
                       kXYZ[] = {0, 1, 2};
  switch (direction) {
    case Direction::X:
      return kX;
    case Direction::Y:
      return kY;
    case Direction::Z:
      return kZ;
    case Direction::XY:
      return kXY;
    case Direction::YZ:
      return kYZ;
    case Direction::XZ:
      return kXZ;
    case Direction::XYZ:
      return kXYZ;
  }
  return {};
}

// Maps an angle into 0 up to but not including 360: fmod keeps the sign, so -90 becomes 270. A
// tiny negative angle plus 360 can round to exactly 360, which the last line turns into 0.
float NormalisedDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace

// With v 100, multiplier 1.25 and multiply 0.25, w is 125 and the softening takes off 25, giving
// 100 again. The multiplier must not be 0, as it is a divisor.
float ObjectCustom::CorrectValue(float v, float multiply, float multiplier) {
  const float w = v * multiplier;
  return w + (-1.0f / multiplier) * (multiply * w);
}

void ObjectCustom::Correct(float multiplier) const {
  engine::GameObject* object = MainObject.get();
  if (!object) return;
  engine::Transform& t = object->transform();
  // Each axis reads the value afresh and writes it back before the next.
  for (int axis : AxesOf(direction)) {
    switch (transformPropery) {
      case TransformProperty::POSITION: {
        engine::Vector3 p = t.position();
        Component(p, axis) = CorrectValue(Component(p, axis), Multiply, multiplier);
        t.SetPosition(p);
        break;
      }
      case TransformProperty::ROTATION: {
        engine::Vector3 e = t.localEulerAngles;
        // All three angles are normalised on every pass, so -10 is corrected as 350, and a result
        // of 420 from one axis is back at 60 once the next axis is handled.
        for (int i = 0; i < 3; ++i) Component(e, i) = NormalisedDegrees(Component(e, i));
        Component(e, axis) = CorrectValue(Component(e, axis), Multiply, multiplier);
        // Rebuilt through radians, as a rotation made from angles is.
        t.localEulerAngles = {e.x * kDegToRad * kRadToDeg, e.y * kDegToRad * kRadToDeg, e.z * kDegToRad * kRadToDeg};
        break;
      }
      case TransformProperty::SCALE: {
        engine::Vector3 s = t.localScale;
        Component(s, axis) = CorrectValue(Component(s, axis), Multiply, multiplier);
        t.localScale = s;
        break;
      }
    }
  }
}

}  // namespace game
