// One rendered frame of the race's code-made art in the headless software renderer: a level dressed by
// LevelArt (sky, scenery, textured track, solids, props, coins) with six bikes and riders in view, per theme
// and at two screen sizes; and the six bikes alone, to see what they cost. Counts heap allocations of a
// steady frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "art/BikeArt.hpp"
#include "art/BikeGeometry.hpp"
#include "art/RiderDrawable.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "scenes/LevelArt.hpp"

#include "support/AllocationCounter.hpp"

using benchsupport::allocations;

namespace {

using namespace engine;
using namespace game;

// Builds the same course for every theme; only the theme value and the kinds of props differ, so
// the timings can be compared. The track points, 337 from x = -20 to 400, go in first because
// everything after them asks SurfaceY for its height.
LevelFile Level(LevelTheme theme) {
  LevelFile level;
  level.number = 7;
  level.theme = theme;
  for (float x = -20; x <= 400; x += 1.25f) level.track.push_back({x, 1.5f * std::sin(x * 0.07f) + 0.4f * std::sin(x * 0.5f)});
  const char* kinds[3][3] = {{"cactus", "rock", "sign"}, {"palm", "fern", "log"}, {"pine", "ice_block", "pine"}};
  for (int i = 0; i < 40; ++i) {
    const float x = 5.0f + 9.0f * static_cast<float>(i);
    // The theme's number picks the row, so the enum has to run from 0 to 2 in the order of the
    // table; a further theme needs a further row. Props stand from x = 5 to 356.
    level.props.push_back({kinds[static_cast<int>(theme)][i % 3], {x, level.SurfaceY(x)}, 1.0f});
  }
  for (int i = 0; i < 60; ++i) {
    const float x = 3.0f + 5.0f * static_cast<float>(i);
    level.coins.push_back({x, level.SurfaceY(x) + 1.2f});
  }
  level.props.push_back({"flag", {13, level.SurfaceY(13)}, 1.0f});
  level.props.push_back({"marker", {17, level.SurfaceY(17)}, 1.0f});
  // A wedge that climbs from x = 10 to 15. Its lower corners are sunk 0.2 into the ground so that
  // no gap shows beneath them.
  level.solids.push_back({{{10, level.SurfaceY(10) - 0.2f}, {15, level.SurfaceY(15) + 1.5f}, {15, level.SurfaceY(15) - 0.2f}}, "ramp"});
  level.start = {0, level.SurfaceY(0)};
  level.finishPoint = {390, level.SurfaceY(390)};
  // Two wide from 389, so it is centred on the finish point at 390.
  level.finishArea = {389, level.SurfaceY(389), 2, 10};
  return level;
}

// Owns an engine, a renderer and the scene between them. The engine gets the renderer as a plain
// pointer, so the destructor takes it out of the module list before the engine goes; the renderer
// itself is freed after that, with the other members.
struct RaceView {
  std::unique_ptr<Engine> engine;
  ManualClock* clock = nullptr;
  std::unique_ptr<Renderer> renderer;

  std::vector<RiderDrawable*> riders;

  // hide is a bit mask that counts only when world is true: 1 for the backdrop, 2 for the track, 4
  // for props, coins, start stand and foreground. A value of 6 would hide the track and the whole
  // last group.
  RaceView(int width, int height, LevelTheme theme, bool world, int hide = 0) {
    Log::SetEcho(false);
    auto c = std::make_unique<ManualClock>();
    clock = c.get();
    EngineConfig config;
    config.clock = std::move(c);
    engine = std::make_unique<Engine>(std::move(config));
    renderer = std::make_unique<Renderer>(width, height);
    engine->AddModule(renderer.get());
    const LevelFile level = Level(theme);
    // Captures the constructor's locals by reference, so the scene has to be loaded before the
    // constructor returns, as LoadSceneNow does below.
    engine->RegisterScene("Race", [&](Scene& s) {
      auto& camObject = s.CreateObject("Main Camera");
      camObject.tag = "MainCamera";
      camObject.transform().localPosition = {14, 2.5f, -10};
      auto* cam = camObject.AddComponent<Camera>();
      // Half the view's height. At 16:9 the half width is about 9.8, so the camera at x = 14 sees
      // roughly 4.2 to 23.8, which takes in the bikes at 6 to 22.
      cam->orthographicSize = 5.5f;
      if (world) {
        // Everything is built first and then switched off in parts, so the layers that stay are
        // the same as in the full scene.
        LevelArtObjects art = LevelArt::Build(s, level, cam);
        if (hide & 1) art.backdrop->SetActive(false);
        if (hide & 2) art.track->SetActive(false);
        if (hide & 4) {
          for (auto* o : art.props) o->SetActive(false);
          for (auto* o : art.coins) o->SetActive(false);
          art.startStand->SetActive(false);
          art.foreground->SetActive(false);
        }
      }
      // Six bikes bunched in one view, one of them mid-stunt.
      for (int i = 0; i < 6; ++i) {
        const float x = 6.0f + 3.2f * static_cast<float>(i), z = 2.0f * static_cast<float>(i);
        auto& chassis = s.CreateObject("Bike");
        // Subtracting the ground's height in the bike's own frame sets the tyres on the track.
        // Bike 3, the one in the stunt, is lifted 2 more.
        chassis.transform().localPosition = {x, level.SurfaceY(x) - BikeGeometry::kGroundY + (i == 3 ? 2.0f : 0.0f), z};
        auto& front = s.CreateObject("FrontWheel");
        // The wheels are objects of their own, not children of the chassis, so the axle offsets
        // are added to its position by hand.
        front.transform().localPosition = {x + BikeGeometry::kFrontAxle.x, chassis.transform().localPosition.y + BikeGeometry::kFrontAxle.y, z};
        auto& rear = s.CreateObject("RearWheel");
        rear.transform().localPosition = {x + BikeGeometry::kRearAxle.x, chassis.transform().localPosition.y + BikeGeometry::kRearAxle.y, z};
        // Bike 0 gets the player's look, bikes 1 to 5 the rival looks 0 to 4.
        BikeParts parts = BikeArt::Dress(chassis, front, rear, i == 0 ? BikeLook::Player(0) : BikeLook::Rival(i - 1));
        if (i == 3) parts.rider->pose = RiderPose::Stunt(1);
        riders.push_back(parts.rider);
      }
    });
    engine->LoadSceneNow("Race");
    // Lets work that belongs to the first frames happen before anything is measured.
    for (int i = 0; i < 3; ++i) Step();
  }
  ~RaceView() {
    engine->RemoveModule(renderer.get());
    engine.reset();
  }
  void Step() {
    clock->Advance(1.0 / 60.0);
    engine->Frame();
  }
};

// Times RenderNow alone: the engine's clock stands still in the loop, so without animate every
// picture shows the same scene. With it, the pose changes are part of the timed work.
void Run(benchmark::State& state, LevelTheme theme, bool world, int hide = 0, bool animate = false) {
  RaceView view(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), theme, world, hide);
  auto pose = [&](std::int64_t frame) {
    if (!animate) return;
    // Every rider moves every frame, blending in and out of a stunt: the rider is rebuilt each time.
    for (std::size_t i = 0; i < view.riders.size(); ++i) {
      // Swings between 0 (seated) and 1 (full stunt), once in about 63 frames. Adding i shifts
      // each rider's phase, so the six are never all at the same point; they use stunts 1 to 6.
      const float t = 0.5f + 0.5f * std::sin(static_cast<float>(frame) * 0.1f + static_cast<float>(i));
      view.riders[i]->pose = Blend(RiderPose::Seated(), RiderPose::Stunt(static_cast<int>(i % 8) + 1), t);
    }
  };
  pose(0);
  // One picture is drawn before the count is read, so that what the first one allocates is not
  // charged to the steady frames.
  view.renderer->RenderNow();
  long before = allocations.load();
  std::int64_t frames = 0;
  for (auto _ : state) {
    pose(++frames);
    view.renderer->RenderNow();
  }
  // An average over the loop, including what the pose changes allocate. The three counters below
  // describe the last picture only.
  state.counters["allocs/frame"] = static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
  state.counters["triangles"] = view.renderer->lastStats().triangles;
  state.counters["batches"] = view.renderer->lastStats().batches;
  state.counters["drawn"] = view.renderer->lastStats().drawables;
}

void BM_RaceArtDesert(benchmark::State& s) { Run(s, LevelTheme::desert, true); }
void BM_RaceArtJungle(benchmark::State& s) { Run(s, LevelTheme::jungle, true); }
void BM_RaceArtSnow(benchmark::State& s) { Run(s, LevelTheme::snow, true); }
// The level is still computed, as the bikes take their heights from it, but none of its art is
// built.
void BM_SixBikesOnly(benchmark::State& s) { Run(s, LevelTheme::desert, false); }
void BM_SixBikesAnimating(benchmark::State& s) { Run(s, LevelTheme::desert, false, 0, true); }
// The world's layers one at a time (the six bikes stay), to see where a frame goes.
void BM_DesertWithoutBackdrop(benchmark::State& s) { Run(s, LevelTheme::desert, true, 1); }
// The difference from BM_RaceArtDesert at 1280 x 720 is roughly what the hidden layer costs.
void BM_DesertWithoutTrack(benchmark::State& s) { Run(s, LevelTheme::desert, true, 2); }
void BM_DesertWithoutProps(benchmark::State& s) { Run(s, LevelTheme::desert, true, 4); }

// Both sizes are 16:9, so they show the same piece of the world; only the number of pixels
// changes, 921600 against 518400.
BENCHMARK(BM_RaceArtDesert)->Args({1280, 720})->Args({960, 540})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaceArtJungle)->Args({1280, 720})->Args({960, 540})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaceArtSnow)->Args({1280, 720})->Args({960, 540})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixBikesOnly)->Args({1280, 720})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixBikesAnimating)->Args({1280, 720})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesertWithoutBackdrop)->Args({1280, 720})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesertWithoutTrack)->Args({1280, 720})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesertWithoutProps)->Args({1280, 720})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
