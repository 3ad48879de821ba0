#pragma once
// The modules of a game run, made in frame order: window (events), input, interface, physics, tweens, audio,
// rendering. Headless runs get no window and no sound device but the same modules otherwise, so a scene
// behaves the same with or without them. Also the driver hooks that reach them (screenshots, automation input).
#include <memory>

#include "platform/engine/Driver.hpp"

namespace engine {

class Engine;

class Platform {
 public:
  Platform();
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Creates the modules for this run; throws std::runtime_error when a window was asked for and none can be
  // opened.
  void Create(Engine& engine, const DriverOptions& options);
  void Destroy();
  DriverHooks Hooks();

 private:
  struct Modules;
  std::unique_ptr<Modules> modules_;
};

}  // namespace engine
