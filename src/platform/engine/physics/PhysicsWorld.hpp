#pragma once
// The 2D physics module: one Box2D world stepped at the engine's fixed step (8 velocity and 3 position
// iterations), gravity (0, -9.81) m/s^2 by default. One instance at a time; it joins the engine's frame loop
// on construction and leaves it on destruction, and must exist before physics components are enabled.
//
// Per fixed step: transforms that game code moved since physics last wrote them are taken as teleports, the
// world steps, body poses are written back to the transforms, then (in AfterFixedStep, with the world
// unlocked) contact callbacks run. Box2D is never locked while game code runs, so callbacks may create,
// change or destroy anything. Interpolating bodies get their drawn pose written in PreUpdate.
#include <cstddef>
#include <memory>

#include "platform/engine/EngineModule.hpp"
#include "platform/engine/Math.hpp"

namespace engine {

class Engine;

class PhysicsWorld final : public EngineModule {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* TryGet();

  Vector2 gravity() const;
  void SetGravity(Vector2 value);
  void SetIterations(int velocityIterations, int positionIterations);

  // What the world holds now; bodies do not count the internal anchor body.
  struct Stats {
    int bodies = 0;
    int fixtures = 0;
    int joints = 0;
    int contactPairs = 0;  // collider pairs whose contact callbacks are being tracked
  };
  Stats stats() const;

  // Pushes moved transforms into the world now (it happens anyway before every step).
  void SyncTransforms();

  void BeginFrame() override;
  void FixedStep(float dt) override;
  void AfterFixedStep() override;
  void PreUpdate() override;
  void EndFrame() override;

  // Physics internals: the Box2D side, reached by the physics components' implementation files only.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  Engine* engine_;
};

}  // namespace engine
