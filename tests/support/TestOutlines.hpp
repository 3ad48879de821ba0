#pragma once
// Outlines the triangulation tests share.
#include <cmath>
#include <vector>

#include "platform/engine/Math.hpp"

namespace testing_outlines {

// A long concave outline like a track body: a saw-tooth top over a flat bottom (clockwise).
inline std::vector<engine::Vector2> Comb(int teeth) {
  std::vector<engine::Vector2> p;
  for (int i = 0; i <= teeth * 2; ++i) p.push_back({static_cast<float>(i), i % 2 ? 3.0f : 1.0f});
  p.push_back({static_cast<float>(teeth * 2), -2.0f});
  p.push_back({0.0f, -2.0f});
  return p;
}

// Five points, counter-clockwise.
inline std::vector<engine::Vector2> Star() {
  std::vector<engine::Vector2> p;
  for (int i = 0; i < 10; ++i) {
    float a = static_cast<float>(i) * 3.14159265f / 5.0f;
    float r = i % 2 ? 1.0f : 2.5f;
    p.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  return p;
}

}  // namespace testing_outlines
