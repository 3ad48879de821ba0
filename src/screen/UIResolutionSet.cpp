/*
 * Works out how much wider or narrower the screen is than the reference layout and publishes the
 * factor. Awake rounds both ratios, divides them into the static Multiplier and lets each listed
 * ObjectCustom correct itself. The static helpers apply the same factor for other components such
 * as adjustToScreen. A bad reference size, a missing camera or a perspective camera ends Awake
 * early and leaves Multiplier as it was.
 */
#include "screen/UIResolutionSet.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"

namespace game {

// 1920 x 1080 gives 1.778 and 2400 x 1080 gives 2.222.
float UIResolutionSet::RoundRatio(double ratio) {
  // nearbyint follows the default rounding mode, which rounds halves to even.
  return static_cast<float>(std::nearbyint(ratio * 1000.0) / 1000.0);
}

// The comparison is strict, so the small floor on the tolerance is what lets two zeros count as
// equal.
bool UIResolutionSet::SameRatio(float a, float b) {
  const float tolerance =
      std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
  return std::fabs(b - a) < tolerance;
}

void UIResolutionSet::Awake() {
  if (!(DefaultRes.x > 0 && DefaultRes.y > 0 && std::isfinite(DefaultRes.x) && std::isfinite(DefaultRes.y))) {
    // A ratio of nothing would turn every corrected value into NaN.
    engine::Log::Warning("UIResolutionSet: the reference resolution {} x {} is not a size", DefaultRes.x, DefaultRes.y);
    return;
  }
  defaultAspectRatio = RoundRatio(static_cast<double>(DefaultRes.x) / DefaultRes.y);
  if (!UICamera) UICamera = engine::Camera::main();
  engine::Camera* camera = UICamera.get();
  if (!camera) {
    engine::Log::Warning("UIResolutionSet: no camera with the MainCamera tag was found");
    return;
  }
  if (!camera->orthographic) {
    engine::Log::Warning("It works for only OrthoGraphic Cameras");
    return;
  }
  // A height of 0 is raised to 1 to avoid dividing by zero.
  currentAspectRatio =
      RoundRatio(static_cast<double>(camera->pixelWidth()) / static_cast<double>(std::max(1, camera->pixelHeight())));
  // The orthographic size is half the visible height, hence the doubling; the width follows from
  // the ratio.
  screenHeight = 2.0f * camera->orthographicSize;
  screenWidth = screenHeight * currentAspectRatio;
  isDefaultResolution = SameRatio(defaultAspectRatio, currentAspectRatio);
  // Set before the early return, so the helpers have a factor of about 1 even when nothing needs
  // correcting. For 2.222 against 1.778 it is about 1.25.
  Multiplier = currentAspectRatio / defaultAspectRatio;
  if (isDefaultResolution) return;
  for (const ObjectCustom& entry : UIObjects) entry.Correct(Multiplier);
}

float UIResolutionSet::newPosX(float value) { return Multiplier * value; }

float UIResolutionSet::newScaleValue(float value) { return Multiplier * value; }

// Depth is left alone, since the ratio only concerns the screen plane.
engine::Vector3 UIResolutionSet::checkScale(engine::Vector3 scale) {
  return {scale.x * Multiplier, scale.y * Multiplier, scale.z};
}

engine::Vector3 UIResolutionSet::checkPosition(engine::Vector3 position) { return position; }

}  // namespace game
