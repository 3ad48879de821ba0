// A level file that reads is built into the race's world: its track collider, solids, props, coins and finish
// are made and the first frames run on them. Whatever the file's shapes, that never crashes or leaks.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzCheck.hpp"
#include "FuzzWorld.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/physics/PhysicsWorld.hpp"
#include "scenes/LevelBuilder.hpp"
#include "scenes/LevelFile.hpp"

namespace {

struct World : FuzzWorld {
  std::unique_ptr<engine::PhysicsWorld> physics = std::make_unique<engine::PhysicsWorld>();
};

World& TheWorld() {
  static World world;
  return world;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEcho(false);
  TheWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  std::optional<game::LevelFile> level =
      game::ParseLevelFile(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!level) return 0;
  World& world = TheWorld();
  game::BuiltLevel built;
  world.engine->RegisterScene("Level", [&](engine::Scene& scene) {
    built = game::LevelBuilder::Build(scene, *level);
    built.root->SetActive(true);
  });
  world.engine->LoadSceneNow("Level");
  FUZZ_CHECK(built.root && built.finishPoint && built.finishLine && built.finishCamera);
  for (int frame = 0; frame < 3; ++frame) {
    world.clock->Advance(1.0 / 60.0);
    world.engine->Frame();
  }
  // Nothing of one input outlives it, also not at exit, where the engine's own statics may already be gone.
  world.engine->LoadSceneNow("Empty");
  return 0;
}
