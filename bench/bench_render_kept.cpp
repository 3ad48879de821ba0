// The software renderer's kept pictures at 1280 x 720: translucent interface panels drawn again each frame
// (kept as pictures from the second frame on) against the same panels moving a fraction of a pixel every
// frame (never kept), and the ground of a race (terrain cells copied from pictures) against the same ground
// drawn as triangles every frame; and the interface's decorated images (shadow, lip, gradient face, border),
// each kept as one picture, against the same images growing a little every frame (copied shrunk from
// pictures made at steps of size); and a big translucent card kept as a picture and copied over a 1920 x 1080
// target each frame, blended by SDL or by our own code.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "art/TerrainDrawable.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/render/KeptPictures.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/render/ScreenLayer.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/UiModule.hpp"

using namespace engine;

namespace {

// Rows and panels like the race's interface: rounded boxes, rings and discs, all translucent.
class Panels final : public ScreenLayer {
 public:
  int ScreenSortingOrder() const override { return 0; }
  bool ScreenLayerVisible() const override { return true; }
  void DrawScreen(RenderContext& c) override {
    // A new sub-pixel place every frame (for two thousand frames), so nothing drawn is ever the same.
    const float dx = moving ? 0.013f * static_cast<float>(frame++ % 2000) : 0.0f;
    for (int i = 0; i < 12; ++i) {
      const float x = 230.0f + static_cast<float>(i % 2) * 210.0f + dx, y = 430.0f + static_cast<float>(i / 2) * 38.0f;
      c.FillRoundedRect({x, y, 200, 32}, 16, Color(0.05f, 0.06f, 0.1f, 0.85f));
      c.StrokeRoundedRect({x, y, 200, 32}, 16, 2, Color(1, 1, 1, 0.25f));
      c.FillCircle({x + 16, y + 16}, 13, Color(0.2f, 0.5f, 0.9f, 0.9f));
    }
    for (int i = 0; i < 4; ++i) {
      const float x = 120.0f + static_cast<float>(i) * 300.0f + dx;
      c.FillCircle({x, 110}, 78, Color(0.1f, 0.15f, 0.25f, 0.55f));
      c.FillRing({x, 110}, 70, 78, Color(1, 1, 1, 0.6f));
    }
    c.FillRoundedRect({30 + dx, 620, 200, 70}, 14, Color(0.08f, 0.1f, 0.18f, 0.9f));
    c.FillRoundedRect({260 + dx, 630, 220, 60}, 30, Color(0.08f, 0.1f, 0.18f, 0.9f));
  }
  bool moving = false;
  int frame = 0;
};

struct KeptScene {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Panels> panels;
  Transform* camera = nullptr;
};

std::unique_ptr<KeptScene> MakeScene(bool panels, bool ground, bool moving) {
  Log::SetEcho(false);
  auto s = std::make_unique<KeptScene>();
  EngineConfig config;
  config.clock = std::make_unique<ManualClock>();
  s->engine = std::make_unique<Engine>(std::move(config));
  s->renderer = std::make_unique<Renderer>(1280, 720);  // joins the engine as a module
  Scene& scene = s->engine->activeScene();
  auto& cam = scene.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().localPosition = {20.3f, 1.2f, -10};
  s->camera = &cam.transform();
  cam.AddComponent<Camera>()->orthographicSize = 5.5f;
  if (ground) {
    std::vector<Vector2> track;
    for (int i = 0; i <= 8000; ++i)
      track.push_back({static_cast<float>(i) * 0.5f, 0.8f * std::sin(static_cast<float>(i) * 0.07f)});
    scene.CreateObject("Ground").AddComponent<game::TerrainDrawable>(track, game::LevelTheme::jungle);
  }
  if (panels) {
    s->panels = std::make_unique<Panels>();
    s->panels->moving = moving;
  }
  return s;
}

void Run(benchmark::State& state, KeptScene& s) {
  for (int i = 0; i < 3; ++i) s.renderer->RenderNow();  // warm: uploads, then the pictures made
  for (auto _ : state) s.renderer->RenderNow();
  state.counters["triangles"] = s.renderer->lastStats().triangles;
  s.panels.reset();
  s.renderer.reset();
  s.engine.reset();
}

void BM_InterfacePanelsKept(benchmark::State& state) {
  auto s = MakeScene(true, false, false);
  Run(state, *s);
}
BENCHMARK(BM_InterfacePanelsKept)->Unit(benchmark::kMillisecond);

void BM_InterfacePanelsMovingEveryFrame(benchmark::State& state) {
  auto s = MakeScene(true, false, true);
  Run(state, *s);
}
BENCHMARK(BM_InterfacePanelsMovingEveryFrame)->Unit(benchmark::kMillisecond);

void BM_GroundFromPictures(benchmark::State& state) {
  auto s = MakeScene(false, true, false);
  Run(state, *s);
}
BENCHMARK(BM_GroundFromPictures)->Unit(benchmark::kMillisecond);

// The same ground where every frame shows cells not seen for two seconds: each made into its picture in the
// frame it appears.
void BM_GroundAsTriangles(benchmark::State& state) {
  auto s = MakeScene(false, true, false);
  int frame = 0;
  auto step = [&] {
    s->camera->localPosition = {20.3f + 30.0f * static_cast<float>(frame++ % 120), 1.2f, -10};
    s->renderer->RenderNow();
  };
  for (int i = 0; i < 240; ++i) step();  // every place once, and forgotten again
  for (auto _ : state) step();
  state.counters["triangles"] = s->renderer->lastStats().triangles;
  s->renderer.reset();
  s->engine.reset();
}
BENCHMARK(BM_GroundAsTriangles)->Unit(benchmark::kMillisecond);

// A race screen's worth of decorated images: six ranking rows, the top bar's three boxes, four round pads.
void DecoratedImages(benchmark::State& state, bool growing) {
  Log::SetEcho(false);
  EngineConfig config;
  config.clock = std::make_unique<ManualClock>();
  auto engine = std::make_unique<Engine>(std::move(config));
  auto ui = std::make_unique<UiModule>(*engine);
  auto renderer = std::make_unique<Renderer>(1280, 720);
  Scene& scene = engine->activeScene();
  GameObject& root = scene.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  std::vector<Transform*> images;
  auto add = [&](Vector2 anchor, Vector2 size, Vector2 at, float radius, Color face, bool round) {
    GameObject& g = scene.CreateObject("Image", &root.transform());
    g.AddComponent<RectTransform>()->Anchor(anchor, size, at);
    auto* image = g.AddComponent<Image>(face);
    image->shape = round ? ImageShape::Ellipse : ImageShape::Rectangle;
    image->cornerRadius = radius;
    image->useGradient = !round;
    image->gradientBottom = Color::Lerp(face, Color::black(), 0.2f);
    image->borderWidth = 4;
    image->borderColor = Color{1, 1, 1, 0.5f};
    image->bottomEdge = round ? 0 : 8;
    image->bottomEdgeColor = Color::Lerp(face, Color::black(), 0.5f);
    image->shadowColor = Color{0, 0, 0, 0.35f};
    images.push_back(&g.transform());
  };
  for (int i = 0; i < 6; ++i)
    add({0, 1}, {300, 54}, {520 + 310.0f * static_cast<float>(i / 3), -260 - 60.0f * static_cast<float>(i % 3)}, 27,
        Color::Hex(0x14213D), false);
  for (int i = 0; i < 3; ++i)
    add({0, 1}, {300, 110}, {200 + 420.0f * static_cast<float>(i), -100}, 24, Color::Hex(0x1B2A4A), false);
  for (int i = 0; i < 4; ++i)
    add({i < 2 ? 0.0f : 1.0f, 0}, {230, 230},
        {(i < 2 ? 180.0f : -180.0f) + (i % 2 ? 280.0f : 0.0f) * (i < 2 ? 1.0f : -1.0f), 180}, 0, Color::Hex(0x2A3B5C),
        true);
  int frame = 0;
  auto step = [&] {
    if (growing) {
      const float s = 1.0f + 0.001f * static_cast<float>(frame++ % 500);
      for (Transform* t : images) t->localScale = {s, s, 1};
    }
    engine->Frame();
    renderer->RenderNow();
  };
  for (int i = 0; i < 3; ++i) step();  // warm: the pictures made
  for (auto _ : state) step();
  state.counters["triangles"] = renderer->lastStats().triangles;
  engine->Shutdown();
  renderer.reset();
  ui.reset();
  engine.reset();
}

void BM_InterfaceImagesKept(benchmark::State& state) { DecoratedImages(state, false); }
BENCHMARK(BM_InterfaceImagesKept)->Unit(benchmark::kMillisecond);

void BM_InterfaceImagesGrowingEveryFrame(benchmark::State& state) { DecoratedImages(state, true); }
BENCHMARK(BM_InterfaceImagesGrowingEveryFrame)->Unit(benchmark::kMillisecond);

void BM_TranslucentCardCopy(benchmark::State& state) {
  const bool here = state.range(0) != 0;
  constexpr int kW = 1920, kH = 1080;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  {
    KeptPictures kept(64u << 20);
    kept.renderer = renderer;
    if (here)
      kept.blendTarget = [&](SDL_Rect& clip) {
        clip = {0, 0, kW, kH};
        return target;
      };
    // The lucky-spin card's size at 1080p: 90 % opaque all over, so nothing of it is copied unblended.
    kept.Begin(1, 1100, 820, true);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 24, 30, 52, 230);
    const SDL_Rect card{2, 2, 1096, 816};
    SDL_RenderFillRect(renderer, &card);
    kept.End();
    for (auto _ : state) {
      kept.Draw(1, 410, 130);
      SDL_RenderFlush(renderer);
      benchmark::DoNotOptimize(target->pixels);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  state.SetLabel(here ? "blended here" : "blended by SDL");
}
BENCHMARK(BM_TranslucentCardCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
