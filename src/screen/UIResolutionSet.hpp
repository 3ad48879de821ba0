#pragma once
// Measures the screen's aspect ratio against the one the scene was laid out for and, when they differ,
// corrects the listed objects once as the scene starts. The ratio of the two (Multiplier) is shared with
// every other user in the scene through the static helpers; it is 0 until the first UIResolutionSet ran, so
// its users start after it.
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/render/Camera.hpp"
#include "screen/ObjectCustom.hpp"

namespace game {

class UIResolutionSet : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> UICamera;
  engine::Vector2 DefaultRes{1920.0f, 1080.0f};
  std::vector<ObjectCustom> UIObjects;

  float screenHeight = 0;
  float screenWidth = 0;
  float currentAspectRatio = 0;
  float defaultAspectRatio = 0;

  static inline float Multiplier = 0;
  static inline bool isDefaultResolution = false;

  void Awake() override;

  static float newPosX(float value);
  static float newScaleValue(float value);
  static engine::Vector3 checkScale(engine::Vector3 scale);
  static engine::Vector3 checkPosition(engine::Vector3 position);

  // Rounded to three decimals, halves to the even neighbour.
  static float RoundRatio(double ratio);
  // Equal within a relative 1e-6 (or a few of the smallest floats near zero).
  static bool SameRatio(float a, float b);
};

}  // namespace game
