#pragma once
// Target values per axis for move, scale and rotate tweens: axes left out keep whatever they hold, so
// "slide to local x = 0" leaves y and z alone. A Vector3 sets all three axes; a Vector2 or two floats set
// x and y only (the usual "scale x and y").
#include <optional>

#include "platform/engine/Math.hpp"

namespace engine {

class Axes {
 public:
  Axes(Vector3 v) : x_(v.x), y_(v.y), z_(v.z) {}  // NOLINT(google-explicit-constructor)
  Axes(Vector2 v) : x_(v.x), y_(v.y) {}           // NOLINT(google-explicit-constructor)
  Axes(float x, float y) : x_(x), y_(y) {}
  Axes(float x, float y, float z) : x_(x), y_(y), z_(z) {}

  static Axes X(float v) { return Axes(v, Axis::X); }
  static Axes Y(float v) { return Axes(v, Axis::Y); }
  static Axes Z(float v) { return Axes(v, Axis::Z); }
  static Axes XY(float x, float y) { return Axes(x, y); }

  const std::optional<float>& x() const { return x_; }
  const std::optional<float>& y() const { return y_; }
  const std::optional<float>& z() const { return z_; }

  // `base` with the given axes replaced.
  Vector3 Over(Vector3 base) const { return {x_.value_or(base.x), y_.value_or(base.y), z_.value_or(base.z)}; }
  // The given axes as a vector, the others `fill`.
  Vector3 Or(float fill) const { return {x_.value_or(fill), y_.value_or(fill), z_.value_or(fill)}; }

 private:
  enum class Axis { X, Y, Z };
  Axes(float v, Axis axis) {
    if (axis == Axis::X) x_ = v;
    if (axis == Axis::Y) y_ = v;
    if (axis == Axis::Z) z_ = v;
  }
  std::optional<float> x_, y_, z_;
};

}  // namespace engine
