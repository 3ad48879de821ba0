/*
 * Judges level files without riding them: the JSON text, the parsed geometry, the objects the game
 * builds from it, and the order of the whole set. The four checks keep no state between calls, and
 * all but the text check take levels that are already parsed. Problems pile up in a list so that
 * one run reports many of them, while an early return hands back a single line where the later
 * tests would have nothing to work on. Only the build check starts an engine, which it also shuts
 * down.
 */
#include "LevelCheck.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/physics/PhysicsWorld.hpp"
#include "scenes/LevelBuilder.hpp"

namespace levelcheck {
namespace {

using engine::Vector2;

// Even-odd test: each edge crossed by a ray from p towards larger x flips the answer. In a square
// from (0,0) to (4,4), the point (1,2) crosses only the side at x 4, so it is inside. An empty
// polygon gives false, because the loop never runs with the wrapped j.
bool InsidePolygon(const std::vector<Vector2>& poly, Vector2 p) {
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vector2& a = poly[i];
    const Vector2& b = poly[j];
    // The first comparison must stay first: it skips edges whose ends have equal y, which would
    // make the division below it divide by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Starts from the surface at `from`, so a stretch with no track point in it still gets a height.
// Corners of solids count as well, since a bike may take off from them.
float HighestTrack(const game::LevelFile& level, float from, float to) {
  float top = level.SurfaceY(from);
  for (const Vector2& p : level.track)
    if (p.x >= from && p.x <= to) top = std::max(top, p.y);
  for (const game::LevelSolid& solid : level.solids)
    for (const Vector2& p : solid.points)
      if (p.x >= from && p.x <= to) top = std::max(top, p.y);
  return top;
}

}  // namespace

// Levels 1, 2, 3 give desert, jungle, snow, and 4 starts over with desert.
game::LevelTheme LevelCheck::ThemeOf(int number) {
  if (number % 3 == 0) return game::LevelTheme::snow;
  return number % 3 == 1 ? game::LevelTheme::desert : game::LevelTheme::jungle;
}

std::vector<std::string> LevelCheck::CheckText(std::string_view text) {
  std::vector<std::string> problems;
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line turns into a problem.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return {"not a JSON object"};
  if (doc.value("format", std::string()) != "dirtline-level") problems.push_back("\"format\" is not \"dirtline-level\"");
  // The type is tested before get<int>() so that a version written as text is reported instead of
  // throwing.
  if (!doc.contains("version") || !doc["version"].is_number_integer() ||
      doc["version"].get<int>() != game::LevelFile::kVersion)
    problems.push_back(fmt::format("\"version\" is not {}", game::LevelFile::kVersion));
  for (const char* field : {"number", "name", "theme", "track", "start", "finishPoint", "finishArea", "finishCamera", "coins"})
    if (!doc.contains(field)) problems.push_back(fmt::format("\"{}\" is missing", field));
  std::string error;
  // Runs even when fields were reported above, so the parser's own message joins the list.
  if (!game::ParseLevelFile(text, error)) problems.push_back("the game rejects it: " + error);
  return problems;
}

std::vector<std::string> LevelCheck::CheckLevel(const game::LevelFile& level) {
  std::vector<std::string> problems;
  auto problem = [&](std::string text) { problems.push_back(std::move(text)); };
  if (level.name.empty()) problem("it has no name");
  if (level.theme != ThemeOf(level.number))
    problem(fmt::format("theme {} where level {} wants {}", game::ThemeName(level.theme), level.number,
                        game::ThemeName(ThemeOf(level.number))));
  // front() and back() below need points to read, so a track this short ends the check with this
  // one line.
  if (level.track.size() < 2) return {"the track has fewer than 2 points"};
  const float first = level.track.front().x, last = level.track.back().x;

  const float ground = level.SurfaceY(level.start.x);
  // The start needs 10 m of track behind it: on a track beginning at x -20, it may lie no further
  // back than x -10.
  if (level.start.x < first + 10 || level.start.x > last) problem(fmt::format("start x {:.1f} is not on the track", level.start.x));
  // The start must be strictly above the ground and at most 1.5 over it.
  if (level.start.y <= ground || level.start.y > ground + 1.5f)
    problem(fmt::format("start at height {:.2f} over ground at {:.2f}", level.start.y, ground));

  const Vector2 finish = level.finishPoint;
  if (finish.x < level.start.x + kMinRace)
    problem(fmt::format("the finish (x {:.1f}) does not lie ahead of the start (x {:.1f})", finish.x, level.start.x));
  if (std::abs(finish.y - level.SurfaceY(finish.x)) > 0.01f) problem("the finish point is not on the ground");
  const game::LevelArea& area = level.finishArea;
  if (area.width <= 0 || area.height <= 0) problem("the finish area is empty");
  // The area's x and y are its lower left corner. For a finish at (500, 4), an area at (498, 3)
  // sized 4 by 5 passes: it covers x 498 to 502 and reaches height 8, where 7 is needed.
  if (area.x > finish.x || area.x + area.width < finish.x || area.y > finish.y || area.y + area.height < finish.y + 3)
    problem("the finish area does not span the finish point up to a riding bike's height");
  if (last - (area.x + area.width) < kRunOut) problem(fmt::format("less than {:.0f} m of track beyond the finish", kRunOut));
  if (level.finishCamera.x <= level.start.x || level.finishCamera.x > last)
    problem("the finish camera marker is not over the track ahead of the start");

  if (level.coins.empty()) problem("no coins");
  for (const Vector2& coin : level.coins) {
    const float under = level.SurfaceY(coin.x);
    if (coin.x <= level.start.x || coin.x >= finish.x) problem(fmt::format("coin at x {:.1f} lies off the race", coin.x));
    if (coin.y < under + kCoinClearance) problem(fmt::format("coin at x {:.1f} lies in or on the ground", coin.x));
    for (const game::LevelSolid& solid : level.solids)
      if (InsidePolygon(solid.points, coin)) problem(fmt::format("coin at x {:.1f} lies inside a solid", coin.x));
    // A launch straight up climbs v²/2g, here 484 / 19.62 or about 24.7 m, counted from the
    // highest point in the 80 m before the coin. If that point is at height 5, a coin may hang up
    // to about 29.7.
    const float reach = HighestTrack(level, coin.x - kCoinReach, coin.x) + kLaunchSpeed * kLaunchSpeed / (2 * kGravity);
    if (coin.y > reach) problem(fmt::format("coin at x {:.1f} hangs higher than any jump reaches", coin.x));
  }
  if (level.number == 1 && (!level.tutorialAccelerate || !level.stuntHint))
    problem("level 1 lacks the throttle hint or the stunt hint");
  if (level.number != 1 && (level.tutorialAccelerate || level.stuntHint)) problem("only level 1 carries tutorial hints");
  return problems;
}

std::vector<std::string> LevelCheck::CheckBuilt(const game::LevelFile& level) {
  std::vector<std::string> problems;
  auto clock = std::make_unique<engine::ManualClock>();
  engine::EngineConfig config;
  config.clock = std::move(clock);
  engine::Engine engine(std::move(config));
  engine::PhysicsWorld world;
  game::BuiltLevel built;
  // Registering only hands over the callback. It fills `built` while LoadSceneNow runs, so the
  // tests have to come after that call.
  engine.RegisterScene("LevelCheck", [&](engine::Scene& scene) { built = game::LevelBuilder::Build(scene, level); });
  engine.LoadSceneNow("LevelCheck");
  if (!built.root) problems.push_back("the level object was not built");
  if (!built.finishLine) problems.push_back("no finish line");
  if (!built.finishPoint) problems.push_back("no finish point");
  if (!built.finishCamera) problems.push_back("no finish camera marker");
  if (built.celebration.empty()) problems.push_back("no celebration effects at the finish");
  // The trigger is asked for only where the file has a hint, so other levels pass without one.
  if (level.stuntHint && !built.stuntHint) problems.push_back("no stunt hint trigger");
  engine.Shutdown();
  return problems;
}

std::vector<std::string> LevelCheck::CheckSet(const std::vector<game::LevelFile>& levels) {
  std::vector<std::string> problems;
  if (levels.empty()) return {"no levels"};
  int expected = 1;  // a number without its file cannot be ridden: each one is named
  for (const game::LevelFile& level : levels) {
    // For levels 1, 2, 5 this reports 3 and 4 when it reaches 5, then expects 6.
    for (; expected < level.number; ++expected) problems.push_back(fmt::format("level {} is missing", expected));
    // Taking the larger value keeps a duplicate or out-of-order number from moving the count back
    // and reporting a gap twice.
    expected = std::max(expected, level.number + 1);
  }
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const game::LevelFile& level = levels[i];
    // Only the first level out of place: the ones after it are out of place for the same missing number.
    const bool shifted = level.number != static_cast<int>(i) + 1;
    // For 1, 2, 4, 5 the 4 is reported because the level before it is in place. The 5 is passed
    // over because the 4 before it is already shifted.
    if (shifted && (i == 0 || levels[i - 1].number == static_cast<int>(i)))
      problems.push_back(fmt::format("level {} stands where level {} belongs", level.number, i + 1));
    if (i > 0) {
      const float length = level.finishPoint.x - level.start.x;
      const float before = levels[i - 1].finishPoint.x - levels[i - 1].start.x;
      // Equal lengths fail too: each level must be strictly longer than the one before it.
      if (length <= before)
        problems.push_back(fmt::format("level {} is not longer than level {}", level.number, levels[i - 1].number));
    }
    if (level.theme == game::LevelTheme::snow) {
      // The last level stands in for itself, so a snow level at the end of the set is reported.
      const game::LevelFile& instead = levels[std::min(i + 1, levels.size() - 1)];
      if (instead.theme == game::LevelTheme::snow)
        problems.push_back(fmt::format("a declined level {} would be ridden on snow (level {})", level.number, instead.number));
    }
  }
  return problems;
}

}  // namespace levelcheck
