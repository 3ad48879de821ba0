#pragma once
// The interface's per-frame work: routes the pointers through the current EventSystem after the input state
// and the physics steps and before Update, and lays out every canvas once after the tweens, before drawing.
// Construct one after the InputModule and the TweenModule; it registers itself with the engine and
// unregisters when destroyed.
#include "platform/engine/EngineModule.hpp"

namespace engine {

class Engine;

class UiModule final : public EngineModule {
 public:
  UiModule();  // joins Engine::Get()
  explicit UiModule(Engine& engine);
  ~UiModule() override;
  UiModule(const UiModule&) = delete;
  UiModule& operator=(const UiModule&) = delete;

  static UiModule* Current();

  void PreUpdate() override;
  void LateFrame(float dt, float unscaledDt) override;

 private:
  Engine* engine_;
};

}  // namespace engine
