#include "platform/engine/ui/UiModule.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/EventSystem.hpp"

namespace engine {
namespace {

UiModule* gCurrent = nullptr;

void LayoutAll(bool onlyRescaled) {
  for (Canvas* c : std::vector(Canvas::All()))
    if (c->gameObject() && (!onlyRescaled || c->ScaleChangedSinceLayout()) && c->isRootCanvas())
      Engine::Guard(c, "layout", [c] { c->UpdateLayout(); });
}

}  // namespace

UiModule::UiModule() : UiModule(Engine::Get()) {}

UiModule::UiModule(Engine& engine) : engine_(&engine) {
  engine.AddModule(this);
  gCurrent = this;
}

UiModule::~UiModule() {
  if (Engine::TryGet() == engine_) engine_->RemoveModule(this);
  if (gCurrent == this) gCurrent = nullptr;
}

UiModule* UiModule::Current() { return gCurrent; }

// Hit tests read each box through the same compare the pass does, so they need no pass of their own; only a
// new window size is laid out before Update, so scripts see their widgets where the new size puts them.
void UiModule::PreUpdate() {
  LayoutAll(true);
  if (EventSystem* es = EventSystem::current()) Engine::Guard(es, "pointer routing", [es] { es->Process(); });
}

// After the tweens: Transform positions of widgets are current for whoever reads them before the next frame.
void UiModule::LateFrame(float, float) { LayoutAll(false); }

}  // namespace engine
