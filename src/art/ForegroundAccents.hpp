#pragma once
// Dark shapes passing close in front of the race along the bottom of the view (dry brush and rocks, big
// jungle leaves, snowy pine tops), on fast parallax so they sell the speed. Sparse: a few per screen width
// at most, kept low so they never hide a bike. Draw it over everything in the world.
#include <cstdint>
#include <vector>

#include "art/LevelTheme.hpp"
#include "art/ShapeMesh.hpp"
#include "platform/engine/render/Drawable.hpp"

namespace game {

class ForegroundAccents : public engine::Drawable {
 public:
  explicit ForegroundAccents(LevelTheme theme, std::uint32_t seed = 1);

  float parallax = 1.4f;  // above 1: faster than the world
  float period = 72.0f;

  void Draw(engine::RenderContext& context) override;

 private:
  void Build();
  LevelTheme theme_;
  std::uint32_t seed_;
  ShapeMesh mesh_;  // one period of accents, feet at y = 0
  bool built_ = false;
};

}  // namespace game
