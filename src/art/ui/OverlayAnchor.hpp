#pragma once
// Keeps an object of the control overlay at a fixed place relative to a corner (or edge) of its camera's
// view, so the controls stay in the screen's corners whatever the window's shape. The overlay camera sits at
// the origin of the object's parent.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Object.hpp"
#include "platform/engine/render/Camera.hpp"

namespace game {

class OverlayAnchor : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> camera;
  engine::Vector2 anchor{0.5f, 0.5f};  // in the view, 0..1 from the bottom-left
  engine::Vector2 offset;              // from there, in the camera's units

  void Awake() override { Place(); }
  void LateUpdate() override { Place(); }
  void Place();
};

}  // namespace game
