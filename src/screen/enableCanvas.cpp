/*
 * Only the render mode changes, so the canvas must already have its camera assigned for the switch
 * back.
 */
#include "screen/enableCanvas.hpp"

namespace game {

void enableCanvas::OnEnable() {
  if (maincanvas) maincanvas->renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
}

void enableCanvas::OnDisable() {
  if (maincanvas) maincanvas->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
}

}  // namespace game
