#include "scenes/LevelContent.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "scenes/LevelBuilder.hpp"

namespace game {

void LevelContent::Awake() {
  if (built_) return;
  built_ = true;
  // Built as a prefab is, so the new parts wake only once all of them are wired.
  engine::GameObject& root = *gameObject();
  const LevelFile& level = level_;
  engine::Instantiate([&root, &level](engine::Scene&, engine::Transform*) -> engine::GameObject& {
    BuiltLevel built = LevelBuilder::BuildContent(root, level);
    return built.finishPoint ? *built.finishPoint : root;
  });
}

}  // namespace game
