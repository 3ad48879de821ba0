/*
 * Reads the JSON text of a level into a LevelFile and answers height queries on its track. Small
 * helpers check one value each and throw Invalid with the path of the field, such as "props[3].x";
 * ParseLevelFile catches that and returns nothing, so a caller gets either a complete level or a
 * message. Fields are checked as they are read, and the rules that tie start, finish and track
 * together come last, when all of them are known. SurfaceY relies on the strictly rising x that
 * parsing enforces.
 */
#include "scenes/LevelFile.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace game {
namespace {

using nlohmann::json;

// Thrown and caught within this file only. It does not derive from std::exception, so
// ParseLevelFile needs a handler of its own for it.
struct Invalid {
  std::string what;
};

float Number(const json& j, const std::string& where) {
  if (!j.is_number()) throw Invalid{where + " must be a number"};
  double v = j.get<double>();
  // The limit of one million either way applies to every coordinate, size and scale, and
  // guarantees that the narrowing to float below stays finite.
  if (!std::isfinite(v) || std::fabs(v) > 1e6) throw Invalid{where + " is out of range"};
  return static_cast<float>(v);
}

engine::Vector2 Point(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 2) throw Invalid{where + " must be a point [x, y]"};
  return {Number(j[0], where + ".x"), Number(j[1], where + ".y")};
}

// `minimum` is the fewest points that make sense for the field: 2 for a track, 3 for a solid, 0
// for coins, which may be an empty list. The upper limit is tested before any memory is reserved.
std::vector<engine::Vector2> Points(const json& j, const std::string& where, std::size_t minimum) {
  if (!j.is_array()) throw Invalid{where + " must be a list of points"};
  if (j.size() < minimum) throw Invalid{fmt::format("{} needs at least {} points", where, minimum)};
  if (j.size() > 100000) throw Invalid{where + " has too many points"};
  std::vector<engine::Vector2> out;
  out.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) out.push_back(Point(j[i], fmt::format("{}[{}]", where, i)));
  return out;
}

LevelArea Area(const json& j, const std::string& where) {
  if (!j.is_object()) throw Invalid{where + " must be an object {x, y, width, height}"};
  // All four fields are looked for before any is read, because indexing a const json object with a
  // missing key is undefined behaviour.
  for (const char* f : {"x", "y", "width", "height"})
    if (!j.contains(f)) throw Invalid{fmt::format("{} lacks {}", where, f)};
  LevelArea a{Number(j["x"], where + ".x"), Number(j["y"], where + ".y"), Number(j["width"], where + ".width"),
              Number(j["height"], where + ".height")};
  if (a.width <= 0 || a.height <= 0) throw Invalid{where + " must have a positive size"};
  return a;
}

// Makes the lookup valid by testing for the key first. The result refers into the parsed document
// and must not outlive it.
const json& Required(const json& root, const char* field) {
  if (!root.contains(field)) throw Invalid{fmt::format("missing \"{}\"", field)};
  return root[field];
}

std::string Text(const json& j, const std::string& where) {
  if (!j.is_string()) throw Invalid{where + " must be a string"};
  return j.get<std::string>();
}

}  // namespace

float LevelFile::SurfaceY(float x) const {
  if (track.empty()) return 0;
  if (x <= track.front().x) return track.front().y;
  if (x >= track.back().x) return track.back().y;
  // Finds the first point to the right of x. The early returns above ensure that it is neither the
  // first point nor past the end, so both neighbours exist.
  auto it = std::upper_bound(track.begin(), track.end(), x, [](float v, const engine::Vector2& p) { return v < p.x; });
  const engine::Vector2& b = *it;
  const engine::Vector2& a = *(it - 1);
  // Strictly rising x keeps the divisor above zero. Between (0, 0) and (10, 5), x = 4 gives t =
  // 0.4 and a height of 2.
  float t = (x - a.x) / (b.x - a.x);
  return a.y + (b.y - a.y) * t;
}

std::optional<LevelFile> ParseLevelFile(std::string_view text, std::string& error) {
  // With exceptions turned off, a syntax error yields a discarded value, which is tested next.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  try {
    if (!root.is_object()) throw Invalid{"the top level must be an object"};
    if (Text(Required(root, "format"), "format") != "dirtline-level") throw Invalid{"format is not \"dirtline-level\""};
    LevelFile level;
    const json& version = Required(root, "version");
    if (!version.is_number_integer() || version.get<long long>() < 1)
      throw Invalid{"version must be a positive integer"};
    // Capped at 1048576 before narrowing, so a huge version such as 5000000000 cannot overflow the
    // int.
    level.version = static_cast<int>(std::min<long long>(version.get<long long>(), 1 << 20));
    const json& number = Required(root, "number");
    if (!number.is_number_integer() || number.get<long long>() < 1 || number.get<long long>() > 9999)
      throw Invalid{"number must be an integer from 1 to 9999"};
    level.number = static_cast<int>(number.get<long long>());
    if (root.contains("name")) level.name = Text(root["name"], "name");
    std::string theme = Text(Required(root, "theme"), "theme");
    if (theme == "desert")
      level.theme = LevelTheme::desert;
    else if (theme == "jungle")
      level.theme = LevelTheme::jungle;
    else if (theme == "snow")
      level.theme = LevelTheme::snow;
    else
      throw Invalid{fmt::format("unknown theme \"{}\"", theme)};

    level.track = Points(Required(root, "track"), "track", 2);
    // Points with equal x are refused too, as a vertical step would make SurfaceY divide by zero.
    // For x values 0, 5, 5 the message names track[2]. The comparison is made on the stored
    // floats, so values that differ only beyond float precision count as equal.
    for (std::size_t i = 1; i < level.track.size(); ++i)
      if (!(level.track[i].x > level.track[i - 1].x))
        throw Invalid{fmt::format("track[{}] does not lie to the right of the point before it", i)};

    if (root.contains("solids")) {
      const json& solids = root["solids"];
      if (!solids.is_array()) throw Invalid{"solids must be a list"};
      for (std::size_t i = 0; i < solids.size(); ++i) {
        std::string where = fmt::format("solids[{}]", i);
        if (!solids[i].is_object()) throw Invalid{where + " must be an object"};
        LevelSolid solid;
        solid.points = Points(Required(solids[i], "points"), where + ".points", 3);
        // A missing look leaves the default "ramp". The text is not compared with the known looks
        // here, and neither is a prop's kind below.
        if (solids[i].contains("look")) solid.look = Text(solids[i]["look"], where + ".look");
        level.solids.push_back(std::move(solid));
      }
    }
    if (root.contains("props")) {
      const json& props = root["props"];
      if (!props.is_array()) throw Invalid{"props must be a list"};
      for (std::size_t i = 0; i < props.size(); ++i) {
        std::string where = fmt::format("props[{}]", i);
        if (!props[i].is_object()) throw Invalid{where + " must be an object"};
        LevelProp prop;
        prop.kind = Text(Required(props[i], "kind"), where + ".kind");
        prop.position = {Number(Required(props[i], "x"), where + ".x"), Number(Required(props[i], "y"), where + ".y")};
        if (props[i].contains("scale")) prop.scale = Number(props[i]["scale"], where + ".scale");
        // Zero is refused along with negative values; LevelArt divides by the scale when it works
        // out a bridge rope.
        if (prop.scale <= 0) throw Invalid{where + ".scale must be positive"};
        level.props.push_back(std::move(prop));
      }
    }
    if (root.contains("coins")) level.coins = Points(root["coins"], "coins", 0);
    level.start = Point(Required(root, "start"), "start");
    level.finishPoint = Point(Required(root, "finishPoint"), "finishPoint");
    level.finishArea = Area(Required(root, "finishArea"), "finishArea");
    // Without a finishCamera the camera's target is the finish point, which therefore has to be
    // read first.
    level.finishCamera =
        root.contains("finishCamera") ? Point(root["finishCamera"], "finishCamera") : level.finishPoint;
    if (root.contains("tutorial")) {
      const json& tut = root["tutorial"];
      if (!tut.is_object()) throw Invalid{"tutorial must be an object"};
      if (tut.contains("accelerate")) {
        if (!tut["accelerate"].is_boolean()) throw Invalid{"tutorial.accelerate must be true or false"};
        level.tutorialAccelerate = tut["accelerate"].get<bool>();
      }
      if (tut.contains("stuntHint")) level.stuntHint = Area(tut["stuntHint"], "tutorial.stuntHint");
    }

    // Together these rules put the start and the finish point on the track, in that order. On a
    // track from 0 to 300 a start at 300 passes the first test, but no finish point can then
    // satisfy the next two. For the finish area only the left edge is compared, so it may reach
    // past the track's end.
    float first = level.track.front().x, last = level.track.back().x;
    if (level.start.x < first || level.start.x > last) throw Invalid{"start is not above the track"};
    if (level.finishPoint.x <= level.start.x) throw Invalid{"finishPoint does not lie ahead of start"};
    if (level.finishPoint.x > last) throw Invalid{"finishPoint lies beyond the end of the track"};
    if (level.finishArea.x <= level.start.x) throw Invalid{"finishArea does not lie ahead of start"};
    return level;
  } catch (const Invalid& invalid) {
    error = invalid.what;
  } catch (const json::exception& e) {
    // Covers errors raised by the JSON library itself. As with Invalid, the half-filled level is
    // dropped and control falls through to the empty return.
    error = e.what();
  }
  return std::nullopt;
}

}  // namespace game
