#pragma once
// Small geometry shared by the render context's files. Engine-internal.
#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.hpp"

namespace engine {

// The upright box around r under m.
inline Rect BoxAround(const Affine2& m, Rect r) {
  Vector2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                  m.Apply({r.x + r.width, r.y + r.height})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// The first step at or above `value` of a ladder `stepsPerOctave` steps to each doubling.
inline float LadderStepUp(float value, float stepsPerOctave) {
  return std::exp2(std::ceil(std::log2(value) * stepsPerOctave - 1e-3f) / stepsPerOctave);
}

}  // namespace engine
