// One rendered frame of a busy race scene in the headless software renderer at 1280 x 720: a long track
// with a textured edge, 200 sprites, 60 texts and three particle systems of 300 particles.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/render/FontLibrary.hpp"
#include "platform/engine/render/ParticleSystem.hpp"
#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/PolygonRenderer.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/render/ScreenLayer.hpp"
#include "platform/engine/render/SpriteRenderer.hpp"
#include "platform/engine/render/Triangulator.hpp"

#include "support/AllocationCounter.hpp"

using namespace engine;

using benchsupport::allocations;

namespace {

// The bounds are asked for after PushSpaceRoot, so the gradient is measured and drawn in the same
// space and fills the view wherever the object stands. The pop keeps that space from reaching the
// next drawable.
class Sky final : public Drawable {
 public:
  void Draw(RenderContext& c) override {
    c.PushSpaceRoot();
    c.FillGradientRect(c.visibleBounds(), Color::Hex(0x5EB6F0), Color::Hex(0xFBE3B0));
    c.PopTransform();
  }
};

class Labels final : public ScreenLayer {
 public:
  int ScreenSortingOrder() const override { return 0; }
  bool ScreenLayerVisible() const override { return true; }
  void DrawScreen(RenderContext& c) override {
    // Places are written for a target 1080 high. At 720, k is 2/3, so size 36 comes out as 24
    // pixels and a 280 wide box as about 187.
    const float k = c.targetSize().y / 1080.0f;
    c.PushTransform(Affine2{k, 0, 0, k, 0, 0});
    TextStyle style;
    style.face = FontFace::Title;
    style.size = 36;
    style.outlineWidth = 2;
    // Six columns by ten rows: label 59 lands in column 5, row 9, at (1540, 960), still inside
    // 1920 x 1080. The loop reads exactly 60 entries, so texts must be filled before the first
    // draw.
    for (int i = 0; i < 60; ++i) {
      float x = 40.0f + static_cast<float>(i % 6) * 300.0f, y = 60.0f + static_cast<float>(i / 6) * 100.0f;
      c.DrawText(style, texts[static_cast<std::size_t>(i)], {x, y, 280, 80}, TextAnchor::MiddleCenter, Color::white());
    }
    c.PopTransform();
  }
  std::vector<std::string> texts;
};

// The engine owns the clock; the raw pointer is only for advancing time and dangles once the
// engine is reset.
struct BusyScene {
  std::unique_ptr<Engine> engine;
  ManualClock* clock = nullptr;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Labels> labels;
};

// One bit per part, so parts can be combined. kAll is the sum 1 + 2 + 4 + 8 + 16, and a new part
// needs the next free bit and a larger kAll.
enum Parts : int { kSky = 1, kTrack = 2, kSprites = 4, kParticles = 8, kTexts = 16, kAll = 31 };

std::unique_ptr<BusyScene> MakeScene(int parts = kAll) {
  Log::SetEcho(false);
  // Seeded before anything random is drawn, so each build gets the same places, turns and sizes
  // and runs can be compared. Sprites are built even when switched off, so they use up the same
  // numbers whatever the parts.
  Random::Seed(7);
  auto scene = std::make_unique<BusyScene>();
  auto clock = std::make_unique<ManualClock>();
  // The pointer has to be taken before the clock is moved into the config; afterwards the local
  // unique_ptr is null.
  scene->clock = clock.get();
  EngineConfig config;
  config.clock = std::move(clock);
  scene->engine = std::make_unique<Engine>(std::move(config));
  scene->renderer = std::make_unique<Renderer>(1280, 720);  // joins the engine as a module
  Scene& s = scene->engine->activeScene();

  auto& cam = s.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().localPosition = {500, 2, -10};
  cam.AddComponent<Camera>()->orthographicSize = 5;
  if (parts & kSky) s.CreateObject("Sky").AddComponent<Sky>();

  // A step of 0.5 is exact in a float, so x reaches 1000 without drift and the surface has 2001
  // points. Its height stays within 1.1 of zero, far above the -15 passed to SetSurface.
  std::vector<Vector2> surface;
  for (float x = 0; x <= 1000; x += 0.5f) surface.push_back({x, 0.8f * std::sin(0.3f * x) + 0.3f * std::sin(1.1f * x)});
  auto& trackObj = s.CreateObject("Track");
  auto* track = trackObj.AddComponent<PolygonRenderer>();
  // A track, sprite or particle part that is left out is still built and only disabled; the sky
  // and the labels are not created at all.
  if (!(parts & kTrack)) track->SetEnabled(false);
  track->SetSurface(surface, -15);
  track->gradient = true;
  track->color = Color::Hex(0xC98A4B);
  track->bottomColor = Color::Hex(0x8E5A2C);
  track->texture = Pixmap(128, 128).Noise(Color(0, 0, 0, 0), Color(0, 0, 0, 0.4f), 5, 3).ToTexture();
  track->edgeTexture = Pixmap(64, 16).VerticalGradient(Color::Hex(0xFFF0C8), Color::Hex(0xE2B870)).ToTexture();
  track->edgeWidth = 0.35f;

  // Four textures serve all 200 sprites, 50 sprites each. Since both the texture and the turning
  // go by i % 4, the turned sprites are exactly those with the first texture.
  std::vector<TextureHandle> textures;
  for (int i = 0; i < 4; ++i)
    textures.push_back(Pixmap(64, 64).FillCircle(32, 32, 30, Color::Hex(0xFFC83D)).FillCircle(26, 24, 8, Color::white()).ToTexture());
  for (int i = 0; i < 200; ++i) {
    auto& o = s.CreateObject("Sprite");
    o.transform().localPosition = {Random::Range(492.0f, 508.0f), Random::Range(-3.0f, 7.0f), 0};
    // Most sprites stand upright (coins spin by scaling); a quarter are turned, like tumbling debris.
    if (i % 4 == 0) o.transform().localEulerAngles = {0, 0, Random::Range(0.0f, 360.0f)};
    else o.transform().localScale = {Random::Range(0.3f, 1.0f), 1, 1};
    o.AddComponent<SpriteRenderer>(Sprite::Create(textures[static_cast<std::size_t>(i % 4)], {}, {0.5f, 0.5f}, 100))
        ->SetEnabled((parts & kSprites) != 0);
  }
  for (int i = 0; i < 3; ++i) {
    auto& o = s.CreateObject("Particles");
    o.transform().localPosition = {496.0f + 4.0f * static_cast<float>(i), 1, 0};
    auto* ps = o.AddComponent<ParticleSystem>();
    ps->Stop(true);
    ps->maxParticles = 300;
    // Long enough that none of the 300 particles expires while measuring: after the half second
    // simulated here, nearly 60,000 frames of 1/60 s remain. A short lifetime would let the load
    // shrink during a run.
    ps->startLifetime = 1000.0f;
    ps->startSpeed = {0.5f, 3.0f};
    ps->spread = 360;
    ps->startSize = {0.05f, 0.2f};
    ps->Emit(300);
    ps->Simulate(0.5f);
    ps->SetEnabled((parts & kParticles) != 0);
  }
  // Nothing hands the labels to the renderer here; creating the layer or not is all that switches
  // the texts on or off.
  if (parts & kTexts) scene->labels = std::make_unique<Labels>();
  else scene->labels = nullptr;
  if (scene->labels)
    for (int i = 0; i < 60; ++i) scene->labels->texts.push_back("Racer " + std::to_string(i + 1) + "  " + std::to_string(1000 + i * 37));
  // A manual clock moves only when told. This first frame runs before any measured draw, so the
  // scene has been through one update when RenderNow is called.
  scene->clock->Advance(1.0 / 60.0);
  scene->engine->Frame();
  return scene;
}

void BM_RenderBusyFrame(benchmark::State& state) {
  auto scene = MakeScene();
  scene->renderer->RenderNow();  // warm: uploads and text rasterised once
  scene->renderer->RenderNow();
  // Read after the warm draws, so their one-time allocations stay out of the count. 300
  // allocations over 100 iterations would report 3 per frame, and the max keeps the division from
  // meeting zero.
  const long before = allocations.load();
  for (auto _ : state) scene->renderer->RenderNow();
  state.counters["allocs/frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  // Held by reference, so every counter is copied out before the renderer is reset below.
  const RenderStats& st = scene->renderer->lastStats();
  state.counters["drawables"] = st.drawables;
  state.counters["batches"] = st.batches;
  state.counters["triangles"] = st.triangles;
  state.counters["texts"] = st.textDraws;
  scene->renderer.reset();
  scene->engine.reset();
}
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond);

// Each part alone, to see where a frame goes.
void BM_RenderPart(benchmark::State& state) {
  auto scene = MakeScene(static_cast<int>(state.range(0)));
  scene->renderer->RenderNow();
  for (auto _ : state) scene->renderer->RenderNow();
  state.counters["triangles"] = scene->renderer->lastStats().triangles;
  state.counters["batches"] = scene->renderer->lastStats().batches;
  scene->engine.reset();
}
// Part 0 draws the scene with every part off: the base cost to subtract from the other rows.
BENCHMARK(BM_RenderPart)->ArgName("part")->Arg(0)->Arg(kSky)->Arg(kTrack)->Arg(kSprites)->Arg(kParticles)->Arg(kTexts)
    ->Unit(benchmark::kMillisecond);

// The same scene as a full engine frame (particles simulated too), drawing every frame as a window would.
void BM_EngineFrameRenderingEveryFrame(benchmark::State& state) {
  auto scene = MakeScene();
  // With this set, Frame draws by itself, so the loop has no RenderNow.
  scene->renderer->renderEveryFrame = true;
  for (auto _ : state) {
    scene->clock->Advance(1.0 / 60.0);
    scene->engine->Frame();
  }
  scene->engine.reset();
}
BENCHMARK(BM_EngineFrameRenderingEveryFrame)->Unit(benchmark::kMillisecond);

// A text that misses the cache: layout and rasterisation of one label.
void BM_TextRasterise(benchmark::State& state) {
  Log::SetEcho(false);
  FontLibrary& fonts = FontLibrary::Get();
  // Counts up so that no string repeats: "Coins 0", "Coins 1" and so on. A fixed text would
  // measure the cache after the first pass.
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fonts.Layout(FontFace::Title, 48, "Coins " + std::to_string(n++), 0, 3, 1));
  }
}
BENCHMARK(BM_TextRasterise)->Unit(benchmark::kMicrosecond);

// The 2001 surface points run left to right and the two bottom corners close the shape, giving
// 2003 points and so 2001 triangles. The sine never goes below -1, so the outline does not cross
// its floor at -15. Clearing the vector keeps its capacity, so later passes need not grow it
// again.
void BM_TriangulateTrackOutline(benchmark::State& state) {
  std::vector<Vector2> outline;
  for (float x = 0; x <= 1000; x += 0.5f) outline.push_back({x, std::sin(0.3f * x)});
  outline.push_back({1000, -15});
  outline.push_back({0, -15});
  std::vector<int> indices;
  for (auto _ : state) {
    indices.clear();
    Triangulator::Triangulate(outline, indices);
    benchmark::DoNotOptimize(indices.data());
  }
}
BENCHMARK(BM_TriangulateTrackOutline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
