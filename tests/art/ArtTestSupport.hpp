#pragma once
// A headless engine with a headless renderer for the race art's tests, and helpers to save and read frames.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "support/EngineFixture.hpp"

namespace arttest {

inline bool Near(engine::Color a, engine::Color b, float tolerance) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

class ArtFixture : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    renderer_ = std::make_unique<engine::Renderer>(width_, height_);
    engine_->AddModule(renderer_.get());
  }
  void TearDown() override {
    engine_->RemoveModule(renderer_.get());
    EngineFixture::TearDown();
    renderer_.reset();
  }

  engine::Camera& MakeCamera(engine::Scene& s, float x, float y, float orthographicSize) {
    auto& obj = s.CreateObject("Main Camera");
    obj.tag = "MainCamera";
    obj.transform().localPosition = {x, y, -10};
    auto* cam = obj.AddComponent<engine::Camera>();
    cam->orthographicSize = orthographicSize;
    return *cam;
  }

  // Where screenshots go: the test temp dir, or ART_SHOTS when set (to look at them while tuning).
  static std::filesystem::path ShotDir() {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "race_art";
    if (const char* env = std::getenv("ART_SHOTS")) dir = env;
    std::filesystem::create_directories(dir);
    return dir;
  }

  int width_ = 1280, height_ = 720;
  std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace arttest
