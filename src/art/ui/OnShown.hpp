#pragma once
// Runs a scene's action each time its object is shown: the glue for page motions that the page itself
// leaves to its layout.
#include <functional>

#include "platform/engine/Behaviour.hpp"

namespace game {

class OnShown : public engine::Behaviour {
 public:
  OnShown() = default;
  explicit OnShown(std::function<void()> onShown) : action(std::move(onShown)) {}

  std::function<void()> action;

  void OnEnable() override {
    if (action) action();
  }
};

}  // namespace game
