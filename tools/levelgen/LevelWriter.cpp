/*
 * Writes a finished level as JSON text, assembled by hand so that the key order is fixed and each
 * list item takes one line. LevelJson emits the single values first and then the lists through
 * List, while small helpers format numbers, strings, points and areas. Nothing is checked here,
 * and the same level gives the same text.
 */
#include "LevelWriter.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace levelgen {
namespace {

std::string Num(double v) {
  // Three decimals are kept, which is a millimetre for positions.
  double r = std::round(v * 1000) / 1000;
  // Also catches negative zero: -0.0004 rounds to -0 and would otherwise print as -0.000.
  if (r == 0) return "0";
  std::string s = fmt::format("{:.3f}", r);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// The library adds the quotes and escapes; dump throws if the text is not valid UTF-8.
std::string Str(const std::string& s) { return nlohmann::json(s).dump(); }
std::string Pt(GenPoint p) { return fmt::format("[{}, {}]", Num(p.x), Num(p.y)); }
std::string Area(const GenArea& a) {
  // Doubled braces are how fmt prints a literal brace.
  return fmt::format("{{\"x\": {}, \"y\": {}, \"width\": {}, \"height\": {}}}", Num(a.x), Num(a.y), Num(a.width),
                     Num(a.height));
}

template <typename T, typename F>
void List(std::string& out, const char* key, const std::vector<T>& items, F item, bool last = false) {
  // JSON allows no comma after the final member, so the caller must set last on the closing list
  // and on no other.
  out += fmt::format("  \"{}\": [", key);
  if (items.empty()) {
    out += "]";
  } else {
    out += "\n";
    for (std::size_t i = 0; i < items.size(); ++i) out += "    " + item(items[i]) + (i + 1 < items.size() ? ",\n" : "\n");
    out += "  ]";
  }
  out += last ? "\n" : ",\n";
}

std::string Feature(const FeatureRecord& r) {
  std::string s = fmt::format("{{\"kind\": {}, \"from\": {}, \"to\": {}", Str(r.kind), Num(r.from), Num(r.to));
  // Optional parts are left out instead of written as null, so a reader has to treat these keys as
  // possibly absent. Angle and air time appear only together with a lip.
  if (r.lip) s += fmt::format(", \"lip\": {}, \"angle\": {}", Pt(*r.lip), Num(r.angle));
  if (r.landing) s += fmt::format(", \"landing\": {}", Pt(*r.landing));
  if (r.pitBottom) s += fmt::format(", \"pitBottom\": {}", Num(*r.pitBottom));
  if (!r.steep.empty()) {
    s += ", \"steep\": [";
    for (std::size_t i = 0; i < r.steep.size(); ++i)
      s += fmt::format("{}[{}, {}]", i ? ", " : "", Num(r.steep[i].first), Num(r.steep[i].second));
    s += "]";
  }
  if (r.coins) s += fmt::format(", \"coins\": {}", r.coins);
  if (r.lip) s += fmt::format(", \"airTime\": {}", Num(std::round(r.airTime * 100) / 100));
  return s + "}";
}

}  // namespace

std::string LevelJson(const GeneratedLevel& level) {
  std::string out = "{\n";
  out += "  \"format\": \"dirtline-level\",\n";
  out += "  \"version\": 1,\n";
  out += fmt::format("  \"number\": {},\n", level.number);
  out += fmt::format("  \"name\": {},\n", Str(level.name));
  out += fmt::format("  \"theme\": {},\n", Str(level.theme));
  if (!level.source.empty()) out += fmt::format("  \"source\": {},\n", Str(level.source));
  out += fmt::format("  \"start\": {},\n", Pt(level.start));
  out += fmt::format("  \"finishPoint\": {},\n", Pt(level.finishPoint));
  out += fmt::format("  \"finishArea\": {},\n", Area(level.finishArea));
  out += fmt::format("  \"finishCamera\": {},\n", Pt(level.finishCamera));
  // The block is written when either hint is wanted, so accelerate can appear as false beside a
  // stunt hint.
  if (level.tutorialAccelerate || level.stuntHint) {
    out += "  \"tutorial\": {";
    out += fmt::format("\"accelerate\": {}", level.tutorialAccelerate ? "true" : "false");
    if (level.stuntHint) out += fmt::format(", \"stuntHint\": {}", Area(*level.stuntHint));
    out += "},\n";
  }
  List(out, "features", level.features, Feature);
  List(out, "solids", level.solids, [](const GenSolid& s) {
    std::string points;
    for (std::size_t i = 0; i < s.points.size(); ++i) points += (i ? ", " : "") + Pt(s.points[i]);
    return fmt::format("{{\"look\": {}, \"points\": [{}]}}", Str(s.look), points);
  });
  List(out, "coins", level.coins, Pt);
  List(out, "props", level.props, [](const GenProp& p) {
    return fmt::format("{{\"kind\": {}, \"x\": {}, \"y\": {}, \"scale\": {}}}", Str(p.kind), Num(p.x), Num(p.y),
                       Num(p.scale));
  });
  // The track closes the object, hence the flag; a list added after it must take the flag over.
  List(out, "track", level.track, Pt, true);
  out += "}\n";
  return out;
}

}  // namespace levelgen
