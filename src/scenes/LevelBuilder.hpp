#pragma once
// Builds a level object ("LevelN", inactive) from its level file: the track surface as a two-sided edge
// chain with its terrain drawing, the extra solids, props, coins (tagged "Coin"), the finish point, the finish
// line trigger with its arch and celebration, the finish camera marker and level 1's stunt hint trigger.
// Each level is moved so that the ground under its start lies at the world origin: every bike waits there.
#include "platform/engine/Scene.hpp"
#include "scenes/LevelFile.hpp"

namespace game {

struct BuiltLevel {
  engine::GameObject* root = nullptr;
  engine::GameObject* finishPoint = nullptr;
  engine::GameObject* finishLine = nullptr;
  engine::GameObject* finishCamera = nullptr;
  engine::GameObject* stuntHint = nullptr;
  std::vector<engine::GameObject*> celebration;
};

class LevelBuilder {
 public:
  static constexpr int kTrackLayer = 0;
  static constexpr float kTrackEdgeRadius = 0.02f;
  static BuiltLevel Build(engine::Scene& scene, const LevelFile& level, engine::Transform* parent = nullptr);
  // The level's root with its data only; everything else is built when the level is first shown, so a race
  // scene that holds every level pays for the one it rides.
  static engine::GameObject& BuildDeferred(engine::Scene& scene, const LevelFile& level,
                                           engine::Transform* parent = nullptr);
  // Builds the content into a root made by BuildDeferred (or Build's own).
  static BuiltLevel BuildContent(engine::GameObject& root, const LevelFile& level);
  // Where a level's content sits relative to its file's coordinates.
  static engine::Vector2 Offset(const LevelFile& level);
};

}  // namespace game
