#pragma once
// A headless engine on a manual clock, made once for a fuzz target's whole run, with an "Empty" scene to load
// after each input so nothing of one input outlives it.
#include <memory>

#include "platform/engine/Engine.hpp"

struct FuzzWorld {
  engine::ManualClock* clock = nullptr;
  std::unique_ptr<engine::Engine> engine;

  FuzzWorld() {
    auto owned = std::make_unique<engine::ManualClock>();
    clock = owned.get();
    engine::EngineConfig config;
    config.clock = std::move(owned);
    engine = std::make_unique<engine::Engine>(std::move(config));
    engine->RegisterScene("Empty", [](engine::Scene&) {});
  }
};
