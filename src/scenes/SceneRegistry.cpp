#include "scenes/SceneRegistry.hpp"

#include "platform/engine/Engine.hpp"
#include "scenes/AutomationTestScene.hpp"

namespace game {

void RegisterGameScenes(engine::Engine& engine) {
  engine.RegisterScene("AutomationTest", BuildAutomationTestScene);
  // The game's scenes join the build list as they are built; positions match the shipped order.
  engine.SetBuildList({"AutomationTest"});
}

}  // namespace game
