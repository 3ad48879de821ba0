#pragma once
// One object that UIResolutionSet corrects for the screen's aspect ratio: which of its transform properties,
// along which axes, and how much of the stretch is taken back (Multiply, the softening factor k: 0 stretches
// fully with the ratio, Multiplier - 1 leaves the value as it was).
#include "platform/engine/GameObject.hpp"

namespace game {

enum class TransformProperty { POSITION = 0, ROTATION = 1, SCALE = 2 };
enum class Direction { X = 0, Y = 1, Z = 2, XY = 3, YZ = 4, XZ = 5, XYZ = 6 };

struct ObjectCustom {
  engine::Ref<engine::GameObject> MainObject;
  TransformProperty transformPropery = TransformProperty::POSITION;
  Direction direction = Direction::X;
  float Multiply = 0.0f;

  // v * (multiplier - Multiply), worked the way the scenes were tuned: stretched first, then softened.
  static float CorrectValue(float v, float multiply, float multiplier);
  // Corrects the chosen components one after another; a missing object is passed over.
  void Correct(float multiplier) const;
};

}  // namespace game
