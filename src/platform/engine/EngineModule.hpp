#pragma once
// A subsystem plugged into the frame loop (input, physics, tweens, rendering, audio...). The engine calls
// these in the frame order: BeginFrame (events, input state) -> [FixedUpdate of components, FixedStep,
// AfterFixedStep]* -> PreUpdate -> Update -> routines and delayed calls -> LateUpdate -> LateFrame -> Render
// -> EndFrame.
namespace engine {

class Scene;

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void AfterFixedStep() {}
  virtual void PreUpdate() {}
  virtual void LateFrame(float /*dt*/, float /*unscaledDt*/) {}
  virtual void Render() {}
  virtual void EndFrame() {}
  virtual void OnSceneUnloading(Scene&) {}
  virtual void OnSceneLoaded(Scene&) {}
};

}  // namespace engine
