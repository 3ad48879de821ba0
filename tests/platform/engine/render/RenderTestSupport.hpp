/*
 * Gives render tests a renderer that draws to memory, objects whose drawing is a rectangle or a
 * function, and helpers that compare pixels. A test derives from the fixture, which starts the
 * engine before the renderer and stops them in reverse. It then adds a camera and drawables to the
 * scene, or a screen layer, renders, and reads colours back one at a time or as a whole frame.
 */
#pragma once
// A headless engine with a headless renderer, and small drawables for render tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/render/Drawable.hpp"
#include "platform/engine/render/RenderContext.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/render/ScreenLayer.hpp"
#include "support/EngineFixture.hpp"

namespace rendertest {

// A solid rectangle in local space.
class ColorRect : public engine::Drawable {
 public:
  ColorRect(engine::Rect r, engine::Color c) : rect(r), color(c) {}
  void Draw(engine::RenderContext& ctx) override { ctx.FillRect(rect, color); }
  // The rectangle is moved by the object's world position, with no turning or scaling: {-1, -1, 2,
  // 2} on an object at (2, 3) gives {1, 2, 2, 2}. Keep such objects unturned and at scale 1 for
  // the bounds to match what Draw fills.
  bool GetWorldBounds(engine::Rect& b) const override {
    engine::Vector3 p = gameObject()->transform().position();
    b = {p.x + rect.x, p.y + rect.y, rect.width, rect.height};
    return true;
  }
  engine::Rect rect;
  engine::Color color;
};

// Draws whatever it is given; for one-off scenes.
class LambdaDrawable : public engine::Drawable {
 public:
  // The function is kept and called at draw time, so whatever it captures by reference must
  // outlive this component's last draw.
  explicit LambdaDrawable(std::function<void(engine::RenderContext&)> f, engine::DrawSpace space = engine::DrawSpace::World)
      : Drawable(space), draw(std::move(f)) {}
  void Draw(engine::RenderContext& ctx) override { draw(ctx); }
  std::function<void(engine::RenderContext&)> draw;
};

// A screen layer drawing through a function, in target pixels (y up from the bottom-left).
class LambdaLayer : public engine::ScreenLayer {
 public:
  // Tests construct layers as locals without registering them by hand. Variables captured by
  // reference must be declared before the layer, so that they are destroyed after it.
  LambdaLayer(int order, std::function<void(engine::RenderContext&)> f) : order_(order), draw(std::move(f)) {}
  int ScreenSortingOrder() const override { return order_; }
  bool ScreenLayerVisible() const override { return visible; }
  void DrawScreen(engine::RenderContext& ctx) override { draw(ctx); }
  // Can be switched between frames, as it is read afresh on each query.
  bool visible = true;

 private:
  int order_;

 public:
  // Declared after order_, which matches the order of the constructor's initialisers.
  std::function<void(engine::RenderContext&)> draw;
};

// Compares red, green and blue separately and ignores alpha. The limit is inclusive: by default a
// channel may be off by 3 steps of 255.
inline bool Near(engine::Color a, engine::Color b, float tolerance = 3.0f / 255.0f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

// On a mismatch the message gives both colours scaled to 0..255, which is easier to read against
// hex constants than the 0..1 floats.
inline ::testing::AssertionResult PixelIs(engine::Renderer& r, int x, int y, engine::Color expected,
                                          float tolerance = 3.0f / 255.0f) {
  engine::Color got = r.ReadPixel(x, y);
  if (Near(got, expected, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is (" << got.r * 255 << "," << got.g * 255
                                       << "," << got.b * 255 << "), expected (" << expected.r * 255 << ","
                                       << expected.g * 255 << "," << expected.b * 255 << ")";
}

// Every pixel of the renderer's target, row by row, as 0xRRGGBBAA.
inline std::vector<std::uint32_t> Pixels(engine::Renderer& r, int width, int height) {
  std::vector<std::uint32_t> px;
  // Widened before multiplying, so the product is not computed in int.
  px.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) px.push_back(r.ReadPixelRGBA(x, y));
  return px;
}

// Pixels whose colour channels differ by more than `tolerance` (0..255) between two frames.
inline int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int tolerance) {
  // Compares the pixels both frames have; a longer frame's tail is ignored, so check sizes
  // separately if they matter.
  int n = 0;
  // Shifts 8, 16 and 24 select blue, green and red, leaving out alpha in the low byte. With
  // tolerance 4, 0x102030FF against 0x102530FF counts, since green differs by 5.
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    for (int shift : {8, 16, 24}) {
      const int ca = static_cast<int>((a[i] >> shift) & 0xFFu), cb = static_cast<int>((b[i] >> shift) & 0xFFu);
      if (std::abs(ca - cb) > tolerance) {
        ++n;
        // Counts a pixel once however many of its channels differ.
        break;
      }
    }
  return n;
}

class RenderFixture : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Needs the running engine, so it comes after the base SetUp; TearDown drops it before the
    // engine goes.
    renderer_ = std::make_unique<engine::Renderer>(width_, height_);  // joins the engine by itself
  }
  void TearDown() override {
    renderer_.reset();
    EngineFixture::TearDown();
  }

  // A camera tagged MainCamera at (x, y) seeing orthographicSize units above and below.
  engine::Camera& MakeCamera(float x, float y, float orthographicSize, engine::Color background) {
    auto& obj = scene().CreateObject("Main Camera");
    obj.tag = "MainCamera";
    obj.transform().localPosition = {x, y, -10};
    auto* cam = obj.AddComponent<engine::Camera>();
    cam->orthographicSize = orthographicSize;
    cam->backgroundColor = background;
    return *cam;
  }
  // Creates an object at the given local position and forwards the remaining arguments to T's
  // constructor. The reference points at the component on that object, so don't use it once the
  // object is gone.
  template <typename T, typename... Args>
  T& Add(const char* name, engine::Vector3 position, Args&&... args) {
    auto& obj = scene().CreateObject(name);
    obj.transform().localPosition = position;
    return *obj.AddComponent<T>(std::forward<Args>(args)...);
  }

  // Read when SetUp builds the renderer, so a derived fixture that wants another size must set
  // these in its constructor, as RenderTurned does.
  int width_ = 320, height_ = 180;
  std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace rendertest
