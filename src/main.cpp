// dirtline: the game's entry point. Parses the command line and hands over to the windowed or headless driver.
#include <CLI/CLI.hpp>

#include <iostream>

#include "platform/engine/Driver.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Platform.hpp"
#include "platform/engine/render/RendererChoice.hpp"
#include "scenes/InGameScene.hpp"
#include "scenes/SceneRegistry.hpp"

int main(int argc, char** argv) {
  CLI::App app{"Dirtline - a side-view dirt-bike racing game", "dirtline"};
  engine::DriverOptions options;
  std::uint64_t seed = 0;
  app.set_version_flag("--version", std::string("dirtline ") + DIRTLINE_VERSION);
  app.add_flag("--headless", options.headless, "No window and no sound device; fixed 1/60 s frames, no sleeping");
  app.add_option("--data-dir", options.dataDir, "Folder of the preference store and the log (default: per-user data folder)");
  app.add_option("--scene", options.scene, "Scene to open instead of the start-up scene");
  auto* seedOption = app.add_option("--seed", seed, "Seed of the game's random numbers");
  app.add_option("--seconds", options.seconds, "Quit after this many simulated seconds")->check(CLI::NonNegativeNumber);
  app.add_option("--script", options.script, "Automation script to run")->check(CLI::ExistingFile);
  app.add_option("--report", options.report, "Write a JSON report here on exit");
  app.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame here on exit");
  app.add_option("--level", game::RaceLaunch::level, "Level of a race entered directly (from 1)")
      ->check(CLI::Range(1, 9999));
  app.add_option("--racers", game::RaceLaunch::racers, "Racers in a race entered directly")
      ->check(CLI::IsMember({1, 2, 4, 6}));
  app.add_option("--bike", game::RaceLaunch::bike, "Garage bike of a race entered directly (from 1)")
      ->check(CLI::Range(1, 99));
  app.add_flag("--autoplay", game::RaceLaunch::autoplay,
               "A bot rides the player's bike and presses the race's buttons; its results go into the report's "
               "\"race\" section");
  std::string renderer = "auto";
  app.add_option("--renderer", renderer,
                 "Window renderer: auto (the GPU, or SDL's software renderer where OpenGL is a software "
                 "rasteriser), software or opengl")
      ->check(CLI::IsMember({"auto", "software", "opengl"}));
  CLI11_PARSE(app, argc, argv);
  engine::SetRendererOption(engine::ParseRendererOption(renderer).value_or(engine::RendererOption::Auto));
  if (*seedOption) options.seed = seed;
  if (options.scene.empty()) options.scene = game::StartScene();

  engine::Platform platform;
  engine::Driver driver(options);
  driver.SetHooks(platform.Hooks());
  try {
    return driver.Run(game::RegisterGameScenes);
  } catch (const std::exception& e) {
    std::cerr << "dirtline: " << e.what() << "\n";
    if (!options.headless) std::cerr << "dirtline: without a display, run with --headless\n";
    return 3;
  }
}
