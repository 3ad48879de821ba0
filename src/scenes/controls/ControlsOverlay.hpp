#pragma once
// The race's touch control overlay, "UICamera(Controls)": a camera of its own far from the track, drawn over
// the world and under the race interface, that sees four big translucent control shapes in the screen's
// bottom corners (throttle and brake on the right, lean back and lean forward on the left), plus the hidden
// joystick layout. The player's bike creates it by its asset name.
#include "platform/engine/Scene.hpp"

namespace game {

class ControlsOverlay {
 public:
  static constexpr int kLayer = 5;
  static constexpr float kViewHalfHeight = 540;  // one unit is one reference pixel of a 1080-high screen
  static constexpr float kCameraDepth = 10;
  static constexpr float kPadRadius = 150;  // drawn; shown at kRestScale
  static constexpr float kRestScale = 0.8f;
  static constexpr float kMargin = 48;
  // Far from every level, so the race camera never shows the overlay.
  static constexpr engine::Vector2 kPlace{-100000, -100000};

  static engine::GameObject& Build(engine::Scene& scene, engine::Transform* parent);
  // Registers Build under the asset name the bike asks for.
  static void Register();
};

}  // namespace game
