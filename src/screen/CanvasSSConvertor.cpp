/*
 * Checks both references before changing anything, so a component with only one of them set leaves
 * the scene untouched.
 */
#include "screen/CanvasSSConvertor.hpp"

#include "platform/engine/GameObject.hpp"

namespace game {

void CanvasSSConvertor::Start() {
  if (!canvas || !sScamera) return;
  sScamera->gameObject()->SetActive(true);
  canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
  canvas->worldCamera = sScamera;
}

}  // namespace game
