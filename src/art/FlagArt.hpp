#pragma once
// The country flags of the rider profile, painted in code from stripes, crosses, discs and stars: simplified
// the way a flag reads at button size (no coats of arms). Shared while anything shows them, like the
// racers' portraits, and painted only when something first draws them.
#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/Sprite.hpp"

namespace game {

enum class Flag { usa, uk, germany, france, spain, italy, brazil, turkey, poland, indonesia, russia, india, unknown };

class FlagArt {
 public:
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 160;

  static engine::Sprite Get(Flag flag);
  // The flag's picture, kWidth x kHeight, with a thin dark frame so white stripes stand off a white page.
  static engine::Pixmap Draw(Flag flag);
};

}  // namespace game
