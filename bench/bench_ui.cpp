// One engine frame of a menu-sized interface: 312 widgets (24 panels of a frame, a caption, four buttons
// with labels and a row of icons) laid out, routed and drawn in the headless renderer at 1280 x 720. Held
// still, and with one widget sliding (its anchoredPosition written every frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/Application.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/input/InputModule.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/engine/ui/UiModule.hpp"

using namespace engine;

namespace {

// The clock and the mover are borrowed: the engine owns the clock and its scene owns the mover, so
// neither may be used after the engine is gone.
struct Interface {
  ManualClock* clock = nullptr;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<InputModule> input;
  std::unique_ptr<UiModule> ui;
  std::unique_ptr<Renderer> renderer;
  RectTransform* mover = nullptr;
  int widgets = 0;
};

// Every counted widget is made here, which keeps the reported total right; the canvas and the
// event system are created directly and are not counted. The caller adds the graphic to the object
// returned.
GameObject& Widget(Interface& ui, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 size,
                   Vector2 at) {
  auto& g = ui.engine->activeScene().CreateObject(name, &parent.transform());
  g.AddComponent<RectTransform>()->Anchor(anchor, size, at);
  ++ui.widgets;
  return g;
}

// Each panel brings 13 widgets: itself, a caption, four buttons, four labels, the icon row and two
// icons. 24 times 13 gives the 312 reported.
std::unique_ptr<Interface> Build() {
  auto ui = std::make_unique<Interface>();
  auto clock = std::make_unique<ManualClock>();
  ui->clock = clock.get();
  EngineConfig config;
  config.clock = std::move(clock);
  ui->engine = std::make_unique<Engine>(std::move(config));
  // Process-wide, and kept equal to the renderer's size; the benchmark sets another size when it
  // ends.
  Application::SetScreenSize(1280, 720);
  ui->input = std::make_unique<InputModule>(*ui->engine);
  ui->ui = std::make_unique<UiModule>(*ui->engine);
  ui->renderer = std::make_unique<Renderer>(1280, 720);
  ui->renderer->renderEveryFrame = true;  // headless renderers draw on request otherwise
  Scene& scene = ui->engine->activeScene();
  scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  for (int p = 0; p < 24; ++p) {
    // Dividing by columns - 1 and rows - 1 spreads the anchors from edge to edge: panel 8 is
    // column 2, row 1, at (0.4, 0.33), and panel 23 is at (1, 1).
    const Vector2 anchor{static_cast<float>(p % 6) / 5.0f, static_cast<float>(p / 6) / 3.0f};
    GameObject& panel = Widget(*ui, "Panel" + std::to_string(p), canvas, anchor, {280, 190}, {});
    panel.AddComponent<Image>(Color{0.1f, 0.2f, 0.4f, 0.8f});
    Widget(*ui, "Caption", panel, {0.5f, 1}, {240, 36}, {0, -24}).AddComponent<Text>("PANEL")->fontSize = 24;
    // Two by two: b = 0 sits at (-60, 10) and b = 3 at (60, -40).
    for (int b = 0; b < 4; ++b) {
      GameObject& button =
          Widget(*ui, "Button", panel, {0.5f, 0.5f}, {110, 40}, {b % 2 == 0 ? -60.0f : 60.0f, b < 2 ? 10.0f : -40.0f});
      button.AddComponent<Image>(Color::Hex(0xFF8C1A));
      button.AddComponent<Button>();
      Widget(*ui, "Label", button, {0.5f, 0.5f}, {100, 30}, {}).AddComponent<Text>("GO")->fontSize = 20;
    }
    GameObject& icons = Widget(*ui, "Icons", panel, {0.5f, 0}, {240, 20}, {0, 14});
    for (int i = 0; i < 2; ++i)
      Widget(*ui, "Icon", icons, {0, 0.5f}, {16, 16}, {12.0f + 20.0f * static_cast<float>(i), 0})
          .AddComponent<Image>(Color::white());
  }
  // Only panels are direct children of the canvas, so the last one is Panel23, and sliding it
  // carries its 12 descendants along. Another child added to the canvas after the loop would
  // become the mover instead.
  ui->mover = canvas.children().back()->GetComponent<RectTransform>();
  for (int i = 0; i < 3; ++i) {  // warm: text rasterised, boxes laid out
    ui->clock->Advance(1.0 / 60.0);
    ui->engine->Frame();
  }
  return ui;
}

void BM_InterfaceFrame(benchmark::State& state) {
  Log::SetEcho(false);
  auto ui = Build();
  const bool moving = state.range(0) != 0;
  int frame = 0;
  for (auto _ : state) {
    // Runs 4, 8, up to 196, then 0 and round again, so the value differs from the previous frame's
    // every time and no moving frame is a still one.
    if (moving) ui->mover->anchoredPosition.x = 4.0f * static_cast<float>(++frame % 50);
    ui->clock->Advance(1.0 / 60.0);
    ui->engine->Frame();
  }
  state.counters["widgets"] = static_cast<double>(ui->widgets);
  state.SetLabel(moving ? "one widget moving" : "held still");
  // Shutdown comes first, while the modules still exist; they are then released in the reverse of
  // the order they were built, and the engine goes last, with ui.
  ui->engine->Shutdown();
  ui->renderer.reset();
  ui->ui.reset();
  ui->input.reset();
  Log::SetEcho(true);
  Application::SetScreenSize(1920, 1080);
}
BENCHMARK(BM_InterfaceFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
