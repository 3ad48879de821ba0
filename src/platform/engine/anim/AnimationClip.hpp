#pragma once
// Keyframed curves on the transforms of a rig: each curve drives one local property of the object found at
// `path` below the animated object ("" for the object itself, "Body/Arm" for a grandchild). Curve times are
// seconds; a clip lasts until its latest key unless given a length.
#include <string>
#include <vector>

#include "platform/engine/anim/AnimationCurve.hpp"

namespace engine {

class Transform;

enum class AnimatedProperty {
  PositionX,
  PositionY,
  PositionZ,
  RotationX,
  RotationY,
  RotationZ,
  ScaleX,
  ScaleY,
  ScaleZ
};

class AnimationClip {
 public:
  struct Binding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::RotationZ;
    AnimationCurve curve;
  };

  AnimationClip& Add(std::string path, AnimatedProperty property, AnimationCurve curve);
  AnimationClip& SetLength(float seconds);

  const std::vector<Binding>& bindings() const { return bindings_; }
  float length() const;

  static float Read(const Transform& transform, AnimatedProperty property);
  static void Write(Transform& transform, AnimatedProperty property, float value);

 private:
  std::vector<Binding> bindings_;
  float length_ = -1;
};

}  // namespace engine
