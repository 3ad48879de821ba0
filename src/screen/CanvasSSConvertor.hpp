#pragma once
// Hands an interface canvas to a camera when it starts: the camera's object is switched on and the canvas is
// drawn by that camera from then on. Without both a canvas and a camera it does nothing.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/ui/Canvas.hpp"

namespace game {

class CanvasSSConvertor : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> sScamera;
  engine::Ref<engine::Canvas> canvas;

  void Start() override;
};

}  // namespace game
