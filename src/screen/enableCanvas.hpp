#pragma once
// While its object is active the canvas draws straight over the screen, above everything; once the object
// is switched off the canvas goes back to being drawn by its camera.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Canvas.hpp"

namespace game {

class enableCanvas : public engine::Behaviour {
 public:
  engine::Ref<engine::Canvas> maincanvas;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
