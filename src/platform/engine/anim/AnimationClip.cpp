/*
 * Stores the curves of a clip and connects each AnimatedProperty to one float of a transform's
 * local position, Euler angles or scale. Add and SetLength return the clip itself, so a clip can
 * be built in one chained expression. An Animator then walks the bindings in order, using Read to
 * capture starting values for a blend and Write to pose the rig.
 */
#include "platform/engine/anim/AnimationClip.hpp"

#include <algorithm>

#include "platform/engine/Transform.hpp"

namespace engine {

AnimationClip& AnimationClip::Add(std::string path, AnimatedProperty property, AnimationCurve curve) {
  // Bindings are not merged: if two share a path and property, both are written in order and the
  // later one wins.
  bindings_.push_back({std::move(path), property, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::SetLength(float seconds) {
  length_ = seconds;
  return *this;
}

float AnimationClip::length() const {
  // Any negative length_ means unset, while an explicit 0 counts as set. Unset, curves ending at
  // 0.5 s and 1.2 s give 1.2, and no bindings give 0.
  if (length_ >= 0) return length_;
  float longest = 0;
  for (const Binding& b : bindings_) longest = std::max(longest, b.curve.length());
  return longest;
}

float AnimationClip::Read(const Transform& t, AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::PositionX:
      return t.localPosition.x;
    case AnimatedProperty::PositionY:
      return t.localPosition.y;
    case AnimatedProperty::PositionZ:
      return t.localPosition.z;
    case AnimatedProperty::RotationX:
      return t.localEulerAngles.x;
    case AnimatedProperty::RotationY:
      return t.localEulerAngles.y;
    case AnimatedProperty::RotationZ:
      return t.localEulerAngles.z;
    case AnimatedProperty::ScaleX:
      return t.localScale.x;
    case AnimatedProperty::ScaleY:
      return t.localScale.y;
    case AnimatedProperty::ScaleZ:
      return t.localScale.z;
  }
  return 0;
}

// Writes straight to the public local fields; Transform compares them when a world value is read,
// so no cache call is needed here.
void AnimationClip::Write(Transform& t, AnimatedProperty property, float value) {
  switch (property) {
    case AnimatedProperty::PositionX:
      t.localPosition.x = value;
      break;
    case AnimatedProperty::PositionY:
      t.localPosition.y = value;
      break;
    case AnimatedProperty::PositionZ:
      t.localPosition.z = value;
      break;
    case AnimatedProperty::RotationX:
      t.localEulerAngles.x = value;
      break;
    case AnimatedProperty::RotationY:
      t.localEulerAngles.y = value;
      break;
    case AnimatedProperty::RotationZ:
      t.localEulerAngles.z = value;
      break;
    case AnimatedProperty::ScaleX:
      t.localScale.x = value;
      break;
    case AnimatedProperty::ScaleY:
      t.localScale.y = value;
      break;
    case AnimatedProperty::ScaleZ:
      t.localScale.z = value;
      break;
  }
}

}  // namespace engine
