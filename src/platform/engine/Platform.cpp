/*
 * Builds and tears down the set of modules one run uses, and hands the driver callbacks that reach
 * them. Create fills a single owned Modules object in dependency order, and Destroy empties it
 * again. The callbacks from Hooks look that object up at each call instead of keeping module
 * pointers, so they can be made before Create and stay usable after Destroy. Touch, key,
 * pending-work and error callbacks go to static or SDL calls and need no modules.
 */
#include "platform/engine/Platform.hpp"

#include <SDL.h>

#include <filesystem>

#include "platform/engine/Application.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/audio/AudioSystem.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/input/InputModule.hpp"
#include "platform/engine/physics/PhysicsWorld.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/render/Window.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/UiModule.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "platform/services/attribution/Attribution.hpp"
#include "platform/services/http/Http.hpp"
#include "platform/services/localization/Localization.hpp"

namespace engine {

struct Platform::Modules {
  std::unique_ptr<Window> window;
  std::unique_ptr<InputModule> input;
  std::unique_ptr<UiModule> ui;
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<TweenModule> tweens;
  std::unique_ptr<AudioSystem> audio;
  std::unique_ptr<Renderer> renderer;
};

Platform::Platform() = default;
Platform::~Platform() { Destroy(); }

void Platform::Create(Engine& engine, const DriverOptions& options) {
  Destroy();
  // Stored in the member before it is filled, so if a later constructor throws, the modules made
  // so far stay owned here and the next Destroy releases them.
  modules_ = std::make_unique<Modules>();
  Modules& m = *modules_;
  if (!options.headless) {
    WindowSettings settings;
    settings.width = options.screenWidth;
    settings.height = options.screenHeight;
    settings.placeFile = (std::filesystem::path(Application::persistentDataPath()) / "window.json").string();
    m.window = std::make_unique<Window>(std::move(settings));
  }
  m.input = std::make_unique<InputModule>(engine);
  // Needs both objects, so it comes after the input module is made; a headless run skips it.
  if (m.window) m.input->AttachWindow(*m.window);
  m.ui = std::make_unique<UiModule>(engine);
  m.physics = std::make_unique<PhysicsWorld>();
  m.tweens = std::make_unique<TweenModule>(engine);
  m.audio = std::make_unique<AudioSystem>(options.headless ? AudioBackend::Headless : AudioBackend::Device);
  // Three cases: a window decides the target; headless with 640 by 360 gets a renderer of that
  // size; headless with 640 by 0 fails the size test and gets the default one.
  if (m.window)
    m.renderer = std::make_unique<Renderer>(*m.window);
  else if (options.screenWidth > 0 && options.screenHeight > 0)
    m.renderer = std::make_unique<Renderer>(options.screenWidth, options.screenHeight);
  else
    m.renderer = std::make_unique<Renderer>();

  const std::filesystem::path data = Application::persistentDataPath();
  Analytics::SetOutputFile((data / "analytics.jsonl").string());
  Attribution::SetOutputFile((data / "attribution.jsonl").string());
  Localization::Initialize();
}

void Platform::Destroy() {
  // Makes repeated calls harmless: Create, the destroyModules hook and the destructor may each
  // call this in any order.
  if (!modules_) return;
  Modules& m = *modules_;
  // The reverse of creation: nothing outlives what it was made on.
  m.renderer.reset();
  m.audio.reset();
  m.tweens.reset();
  m.physics.reset();
  m.ui.reset();
  m.input.reset();
  m.window.reset();
  modules_.reset();
  Analytics::SetOutputFile({});
  Attribution::SetOutputFile({});
}

DriverHooks Platform::Hooks() {
  DriverHooks hooks;
  // The hooks capture this, so the Platform must outlive every copy of them that may still be
  // called.
  hooks.createModules = [this](Engine& engine, const DriverOptions& options) { Create(engine, options); };
  hooks.destroyModules = [this] { Destroy(); };
  hooks.screenshot = [this](const std::string& file, std::string* why) {
    if (modules_ && modules_->renderer) return modules_->renderer->SaveScreenshot(file, why);
    if (why) *why = "there is no renderer";
    return false;
  };
  hooks.resize = [this](int width, int height, std::string* why) {
    // With a window its result is final: a failed resize is returned as it is and does not fall
    // through to the renderer.
    if (modules_ && modules_->window) return modules_->window->Resize(width, height, why);
    if (modules_ && modules_->renderer) {
      modules_->renderer->Resize(width, height);
      return true;
    }
    if (why) *why = "there is no screen";
    return false;
  };
  hooks.touch = [](const std::string& name, bool down) { return Input::TouchObject(name, down); };
  hooks.outsideWorkPending = [] { return Http::Active() > 0; };
  hooks.key = [](const std::string& key, bool down) { return Input::InjectKeyByName(key, down); };
  hooks.showError = [](const std::string& message) {
    // Works without SDL_Init and without a window of ours; where it cannot (no display, no dialog tool), stderr
    // has the message already.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Dirtline", message.c_str(), nullptr) != 0)
      Log::Warning("No message box for the player: {}", SDL_GetError());
  };
  return hooks;
}

}  // namespace engine
