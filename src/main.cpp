// dirtline: the game's entry point. Parses the command line and hands over to the windowed or headless driver.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "career/DateTimeExtension.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Driver.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Platform.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/render/RendererChoice.hpp"
#include "platform/services/ads/AdNetwork.hpp"
#include "platform/services/http/RemoteHost.hpp"
#include "platform/services/localization/Localization.hpp"
#include "scenes/InGameScene.hpp"
#include "scenes/SceneRegistry.hpp"

namespace {

// Whole-text parses: CLI11 takes "nan" and "inf" for a number and folds a seed past 2^64-1 into 2^64-1.
template <typename Number>
std::optional<Number> ParseWhole(const std::string& text) {
  // from_chars stops at the first character it cannot use, so the end must be checked too: "12abc"
  // reads as 12 but leaves "abc" and is refused. Empty text and numbers too large for the type
  // come back as an error. The result is an empty optional in all these cases.
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A CLI11 validator accepts by returning an empty string; any other text is the error message. The
// checks here only judge the text, and main parses it again later.
const CLI::Validator kSeconds(
    [](std::string& text) -> std::string {
      const auto seconds = ParseWhole<double>(text);
      // from_chars itself reads "inf" and "nan" as doubles, so ParseWhole alone would let them
      // through.
      return seconds && std::isfinite(*seconds) && *seconds >= 0
                 ? ""
                 : "expected a number of seconds from 0 on, got " + text;
    },
    "SECONDS");

const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
      // For an unsigned type from_chars accepts no minus sign, so "-1" is refused instead of
      // wrapping round to a huge seed.
      return ParseWhole<std::uint64_t>(text) ? ""
                                             : "expected a whole number from 0 to 18446744073709551615, got " + text;
    },
    "0..2^64-1");

const CLI::Validator kNow(
    [](std::string& text) -> std::string {
      return game::datetime::Parse(text) ? "" : "expected a date and time like 2027-01-02T10:00:00Z, got " + text;
    },
    "DATETIME");

// "WxH", each side from 16 to 16384 pixels.
std::optional<std::pair<int, int>> ParseScreenSize(const std::string& text) {
  // The text is split at the first "x" and each side must be a whole number: "1280x720x2" leaves
  // "720x2" and "1280x" leaves nothing, and both are refused.
  const auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const auto w = ParseWhole<int>(text.substr(0, x)), h = ParseWhole<int>(text.substr(x + 1));
  if (!w || !h || *w < 16 || *h < 16 || *w > 16384 || *h > 16384) return std::nullopt;
  return std::pair{*w, *h};
}

const CLI::Validator kScreenSize(
    [](std::string& text) -> std::string {
      return ParseScreenSize(text) ? "" : "expected a size like 1280x720 (16 to 16384 pixels a side), got " + text;
    },
    "WxH");

const CLI::Validator kFillRate(
    [](std::string& text) -> std::string {
      const auto rate = ParseWhole<double>(text);
      // No test for finite numbers is needed: "nan" fails the first comparison and "inf" the
      // second.
      return rate && *rate >= 0 && *rate <= 1 ? "" : "expected a fill rate from 0 to 1, got " + text;
    },
    "0..1");

// "1, 3 to 31": the numbers from 1 to `highest` that `exists` holds, runs joined.
template <typename Exists>
std::string Runs(int highest, Exists exists) {
  // With levels 1 and 3 to 31, first = 1 finds no level 2 and writes "1"; 2 is skipped; first = 3
  // extends last to 31 and adds ", 3 to 31". If no level exists the result is empty.
  std::string out;
  for (int first = 1; first <= highest; ++first) {
    if (!exists(first)) continue;
    int last = first;
    while (last < highest && exists(last + 1)) ++last;
    out += (out.empty() ? "" : ", ") + std::to_string(first) + (last > first ? " to " + std::to_string(last) : "");
    // Continues after the run: the loop's own step moves on to last + 1.
    first = last;
  }
  return out;
}

// The command line names levels and bikes that exist; the race's own clamping is for stored numbers.
void CheckContent(const CLI::Option& levelOption, const CLI::Option& bikeOption) {
  // Only an option that was given is checked, so the values RaceLaunch starts with raise no error
  // here.
  if (levelOption.count() > 0) {
    const int level = game::RaceLaunch::level;
    const int highest = game::LevelCount();
    // The range is tested first, so LevelExists is asked only about numbers from 1 to highest.
    if (level < 1 || level > highest || !game::LevelExists(level)) {
      const std::string name = "--level " + std::to_string(level);
      const std::string runs = Runs(highest, game::LevelExists);
      if (runs.empty()) throw CLI::ValidationError(name, "there are no levels");
      // A list without gaps gets the short message. Runs writes a single level as "1" and not "1
      // to 1", hence the second comparison.
      if (runs == "1 to " + std::to_string(highest) || runs == "1")
        throw CLI::ValidationError(name, "there are levels " + runs);
      throw CLI::ValidationError(name, "there is no level " + std::to_string(level) + "; levels are " + runs);
    }
  }
  if (bikeOption.count() > 0) {
    const int bike = game::RaceLaunch::bike;
    const int bikes = game::BikeCount();
    // Bikes are numbered without gaps, so the count alone sets the valid range.
    if (bike < 1 || bike > bikes)
      throw CLI::ValidationError("--bike " + std::to_string(bike), "there are bikes 1 to " + std::to_string(bikes));
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Dirtline - a side-view dirt-bike racing game", "dirtline"};
  engine::DriverOptions options;
  // These options are bound as text so that the validators see what was typed. After parsing, an
  // empty string means that the option was not given.
  std::string seed;
  std::string seconds;
  app.set_version_flag("--version", std::string("dirtline ") + DIRTLINE_VERSION);
  app.add_flag("--headless", options.headless, "No window and no sound device; fixed 1/60 s frames, no sleeping");
  app.add_option("--data-dir", options.dataDir, "Folder of the preference store and the log (default: per-user data folder)");
  app.add_option("--scene", options.scene, "Scene to open instead of the start-up scene");
  app.add_option("--seed", seed, "Seed of the game's random numbers (0 to 2^64-1)")->check(kSeed);
  app.add_option("--seconds", seconds, "Quit after this many simulated seconds")->check(kSeconds);
  app.add_option("--script", options.script, "Automation script to run")->check(CLI::ExistingFile);
  app.add_option("--report", options.report, "Write a JSON report here on exit");
  app.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame here on exit");
  std::string screenSize;
  app.add_option("--window", screenSize,
                 "Screen size in pixels, e.g. 1024x768: the window's size (instead of where it was left), or the "
                 "headless screen's")
      ->check(kScreenSize);
  // Parsing writes straight into RaceLaunch, where CheckContent reads the number. The option
  // pointer is kept because only its count tells a typed value from the default.
  auto* levelOption = app.add_option("--level", game::RaceLaunch::level, "Level of a race entered directly (from 1)");
  app.add_option("--racers", game::RaceLaunch::racers, "Racers in a race entered directly")
      ->check(CLI::IsMember({1, 2, 4, 6}));
  auto* bikeOption =
      app.add_option("--bike", game::RaceLaunch::bike, "Garage bike of a race entered directly (from 1)");
  app.add_flag("--autoplay", game::RaceLaunch::autoplay,
               "A bot rides the player's bike and presses the race's buttons; its results go into the report's "
               "\"race\" section");
  std::string adsFill;
  app.add_option("--ads-fill", adsFill, "Share of ad loads that come back with an ad: 0, 1 or a rate between")
      ->check(kFillRate);
  std::string remoteBase;
  app.add_option("--remote-base", remoteBase,
                 "Remote host: the file, http or https URL of the folder that holds \"ads2018/\" and the remote "
                 "configuration")
      ->check(CLI::Validator(
          [](std::string& url) {
            // CheckBaseUrl gives the reason for a refusal, or an empty string for a usable
            // address, which fits what a validator returns.
            const std::string why = engine::RemoteHost::CheckBaseUrl(url);
            return why.empty() ? why : why + ": " + url;
          },
          "URL"));
  // The 0 is never applied: the override below depends on the option's count, and the range check
  // starts at 1.
  int systemRam = 0;
  auto* systemRamOption =
      app.add_option("--system-ram", systemRam, "Pretend the device has this much memory in MB (frame-rate policy)")
          ->check(CLI::Range(1, 1 << 30));
  std::string renderer = "auto";
  std::string now;
  std::string locale;
  app.add_option("--now", now, "Start the game's wall clock at this moment (ISO 8601, e.g. 2027-01-02T10:00:00Z)")
      ->check(kNow);
  app.add_option("--renderer", renderer,
                 "Window renderer: auto (the GPU, or SDL's software renderer where OpenGL is a software "
                 "rasteriser), software or opengl")
      ->check(CLI::IsMember({"auto", "software", "opengl"}));
  app.add_option("--locale", locale,
                 "Interface language of this run only, a code of assets/locales/index.json (e.g. de, ru); not saved");
  try {
    app.parse(argc, argv);
    // Reading the levels and bikes for the check logs nothing: the run reads and logs them again once its
    // log file is open.
    engine::Log::SetEcho(false);
    // Throws CLI::ValidationError, a kind of ParseError, so a missing level or bike ends the
    // program in the same way as a malformed option.
    CheckContent(*levelOption, *bikeOption);
    engine::Log::SetEcho(true);
    // Messages counted while the content was checked must not add to the run's own counts.
    engine::Log::ResetCounts();
  } catch (const CLI::ParseError& e) {
    // A throw from CheckContent skips the call above, so the echo is switched back on here as
    // well.
    engine::Log::SetEcho(true);
    // Help and version requests also arrive as ParseError. CLI11's exit prints the matching text
    // and returns the exit code, which is 0 for those two.
    return app.exit(e);
  }
  engine::SetRendererOption(engine::ParseRendererOption(renderer).value_or(engine::RendererOption::Auto));
  // Without --seed the option keeps the default of DriverOptions. The text has passed kSeed, so
  // this second parse succeeds.
  if (!seed.empty()) options.seed = ParseWhole<std::uint64_t>(seed);
  if (!adsFill.empty()) engine::AdNetwork::SetFillOverride(ParseWhole<double>(adsFill));
  if (!remoteBase.empty()) engine::RemoteHost::SetBaseOverride(remoteBase);
  if (systemRamOption->count() > 0) engine::Application::SetSystemMemoryOverride(systemRam);
  if (!now.empty()) {
    // The clock runs on from there with the engine's real time.
    const game::DateTime start = game::datetime::Parse(now).value_or(game::datetime::Now());
    // The lambda is kept beyond this block, so it holds its own copy of start. With a start of
    // 10:00:00 and 90 s of engine time, the clock reads 10:01:30.
    game::datetime::SetNow([start] {
      return start + std::chrono::duration_cast<game::DateTime::duration>(
                         std::chrono::duration<double>(engine::Time::realtimeSinceStartup));
    });
  }
  // An empty text has no "x" and gives no size, so the defaults in options stay when --window is
  // not given.
  if (const auto size = ParseScreenSize(screenSize)) std::tie(options.screenWidth, options.screenHeight) = *size;
  if (!seconds.empty()) options.seconds = ParseWhole<double>(seconds).value_or(0);
  if (options.scene.empty()) options.scene = game::StartScene();

  // Declared before the driver and so destroyed after it, which keeps the source of the hooks
  // alive for as long as the driver exists.
  engine::Platform platform;
  engine::Driver driver(options);
  engine::DriverHooks hooks = platform.Hooks();
  if (!locale.empty())
    // Selected once the tables are read; a code that is not listed is refused with a warning and the run goes on
    // in the default language.
    hooks.createModules = [create = hooks.createModules, locale](engine::Engine& engine,
                                                                 const engine::DriverOptions& driverOptions) {
      // This is the hook being replaced. The capture copied it before the assignment took effect,
      // so its work is still done, and done first.
      create(engine, driverOptions);
      engine::Localization::SetSelectedLocale(locale);
    };
  driver.SetHooks(std::move(hooks));
  try {
    return driver.Run(game::RegisterGameScenes);
  } catch (const std::exception& e) {
    std::cerr << "dirtline: " << e.what() << "\n";
    // The exception does not say whether a missing display was the cause, so the hint follows
    // every failure of a windowed run.
    if (!options.headless) std::cerr << "dirtline: without a display, run with --headless\n";
    return 3;
  }
}
