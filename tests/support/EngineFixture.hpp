/*
 * Gives each test its own engine, driven by a clock that moves only when the test steps it, so
 * waits of many seconds pass without real waiting. A log tap copies the engine's lines into
 * logLines_, which Logged searches by substring. Derived fixtures call SetUp here before they
 * touch engine_.
 */
#pragma once
// A headless engine on a manual clock: every Step() is one 1/60 s frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"

namespace testsupport {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    engine::Log::SetEcho(false);
    auto clock = std::make_unique<engine::ManualClock>();
    // The raw pointer is taken before the move; the engine owns the clock, so clock_ is valid only
    // while engine_ lives.
    clock_ = clock.get();
    engine::EngineConfig config;
    config.clock = std::move(clock);
    engine_ = std::make_unique<engine::Engine>(std::move(config));
    tap_ = engine::Log::AddTap([this](engine::LogType type, std::string_view line) {
      logLines_.push_back({type, std::string(line)});
    });
  }
  void TearDown() override {
    // The engine goes before the tap, so lines logged during its destruction are still recorded.
    engine_.reset();
    engine::Log::RemoveTap(tap_);
    engine::Log::SetEcho(true);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock_->Advance(kFrame);
      engine_->Frame();
    }
  }
  // Runs frames until `seconds` of real (clock) time have passed.
  void RunSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

  bool Logged(std::string_view needle) const {
    for (auto& [type, line] : logLines_)
      if (line.find(needle) != std::string::npos) return true;
    return false;
  }

  engine::Scene& scene() { return engine_->activeScene(); }

  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<std::pair<engine::LogType, std::string>> logLines_;
  engine::Log::ListenerId tap_ = 0;
};

}  // namespace testsupport
