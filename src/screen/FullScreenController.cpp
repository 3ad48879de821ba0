/*
 * Runs a one-time full-screen toggle in two steps joined by a delayed call. The preference is
 * written in the first step, so a run that ends before the second one does not repeat the toggle.
 */
#include "screen/FullScreenController.hpp"

#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Scene.hpp"

namespace game {

FullScreenController::FullScreenController() {
  RegisterInvokable("EnableFullScreen", [this] {
    engine::Application::SetFullScreen(true);
    // Only an object that Awake carried across scenes is destroyed here; one with a parent stays
    // with its scene.
    if (kept_) engine::Destroy(gameObject());
  });
}

void FullScreenController::Awake() {
  if (engine::Prefs::GetInt(kEnableFullScreen, 0) != 0) return;
  engine::Application::SetFullScreen(false);
  Invoke("EnableFullScreen", 1.0f);
  engine::Prefs::SetInt(kEnableFullScreen, 1);
  if (!gameObject()->parentObject()) {
    engine::DontDestroyOnLoad(*gameObject());
    kept_ = true;
  }
}

}  // namespace game
