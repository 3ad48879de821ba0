/*
 * Reads the bike list from JSON, checks it and falls back to built-in bikes when that fails. Load
 * fetches the text and keeps the last good result with the file's stamp; Parse walks both lists
 * and turns each entry into a specification through the field readers. Those readers throw at the
 * first bad field and Parse turns that into a message, so one bad bike rejects the whole file.
 */
#include "scenes/BikeCatalog.hpp"

#include <fmt/format.h>

#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"

namespace game {
namespace {

using nlohmann::json;

// Carries a message from the field readers up to Parse, which catches it; it does not reach
// callers of the catalog.
struct Invalid {
  std::string what;
};

// An absent field gives the fallback without a range check; a present one must be a finite number
// within the limits. The where text names the entry, as in "rivals[2].wheelbase must lie in
// 0.5..4".
float Number(const json& obj, const char* field, float fallback, float lo, float hi, const std::string& where) {
  if (!obj.contains(field)) return fallback;
  const json& j = obj[field];
  if (!j.is_number()) throw Invalid{fmt::format("{}.{} must be a number", where, field)};
  // Checked as a double before narrowing, so a huge value is refused instead of overflowing the
  // float.
  double v = j.get<double>();
  if (!std::isfinite(v) || v < lo || v > hi)
    throw Invalid{fmt::format("{}.{} must lie in {}..{}", where, field, lo, hi)};
  return static_cast<float>(v);
}

engine::Color Colour(const json& obj, const char* field, engine::Color fallback, const std::string& where) {
  if (!obj.contains(field)) return fallback;
  const json& j = obj[field];
  std::string s = j.is_string() ? j.get<std::string>() : std::string();
  if (s.size() != 7 || s[0] != '#') throw Invalid{fmt::format("{}.{} must be a colour \"#RRGGBB\"", where, field)};
  unsigned value = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    char c = s[i];
    // Digits and letters of either case map to 0 to 15; other characters become 99, which the test
    // below refuses.
    unsigned d = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                 : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                 : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                                        : 99u;
    if (d > 15) throw Invalid{fmt::format("{}.{} must be a colour \"#RRGGBB\"", where, field)};
    // Each digit moves the earlier ones up one hex place: "#FF8C1A" passes through 0xFF and 0xFF8
    // and ends as 0xFF8C1A.
    value = value * 16 + d;
  }
  return engine::Color::Hex(value);
}

// Starts from the defaults of BikeSpec and overwrites only what the entry contains. A name is
// required, and for player bikes a price as well.
BikeSpec Bike(const json& j, const std::string& where, bool rival) {
  if (!j.is_object()) throw Invalid{where + " must be an object"};
  BikeSpec b;
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
    throw Invalid{where + " needs a name"};
  b.name = j["name"].get<std::string>();
  if (!rival) {
    // Read as a long long and limited to 100000000 first, so the cast to int below cannot
    // overflow.
    if (!j.contains("price") || !j["price"].is_number_integer() || j["price"].get<long long>() < 0 ||
        j["price"].get<long long>() > 100000000)
      throw Invalid{where + ".price must be a whole number of coins"};
    b.price = static_cast<int>(j["price"].get<long long>());
  } else {
    // A missing difficulty means easy. One that is not text makes the library throw, which Parse
    // also catches.
    b.difficulty = j.value("difficulty", std::string("easy"));
    if (b.difficulty != "easy" && b.difficulty != "medium" && b.difficulty != "hard" && b.difficulty != "extrahard")
      throw Invalid{fmt::format("{}.difficulty \"{}\" is not easy, medium, hard or extrahard", where, b.difficulty)};
  }
  if (j.contains("look")) {
    const json& look = j["look"];
    if (!look.is_object()) throw Invalid{where + ".look must be an object"};
    std::string lw = where + ".look";
    b.look.body = Colour(look, "body", b.look.body, lw);
    b.look.accent = Colour(look, "accent", b.look.accent, lw);
    b.look.jersey = Colour(look, "jersey", b.look.jersey, lw);
    b.look.helmet = Colour(look, "helmet", b.look.helmet, lw);
    // The cast drops a fraction, so 7.9 becomes 7; the speed below is treated the same way.
    b.look.number = static_cast<int>(Number(look, "number", static_cast<float>(b.look.number), 0, 999, lw));
  }
  b.chassisMass = Number(j, "chassisMass", b.chassisMass, 1, 5000, where);
  b.wheelMass = Number(j, "wheelMass", b.wheelMass, 0.1f, 500, where);
  b.wheelRadius = Number(j, "wheelRadius", b.wheelRadius, 0.1f, 1.5f, where);
  b.wheelbase = Number(j, "wheelbase", b.wheelbase, 0.5f, 4, where);
  b.suspensionFrequency = Number(j, "suspensionFrequency", b.suspensionFrequency, 0.1f, 60, where);
  b.suspensionDamping = Number(j, "suspensionDamping", b.suspensionDamping, 0, 10, where);
  b.tyreFriction = Number(j, "tyreFriction", b.tyreFriction, 0, 10, where);
  b.speed = static_cast<int>(Number(j, "speed", static_cast<float>(b.speed), 0, 100000, where));
  b.BoostSpeed = Number(j, "BoostSpeed", b.BoostSpeed, 0, 100000, where);
  if (j.contains("centerOfMass")) {
    const json& c = j["centerOfMass"];
    if (!c.is_array() || c.size() != 2 || !c[0].is_number() || !c[1].is_number())
      throw Invalid{where + ".centerOfMass must be a point [x, y]"};
    b.centerOfMass = {c[0].get<float>(), c[1].get<float>()};
    // Has to come after the wheelbase is read, since that is the sideways limit: with the default
    // 1.45, x may reach 1.45 either way.
    if (std::fabs(b.centerOfMass.x) > b.wheelbase || std::fabs(b.centerOfMass.y) > 2)
      throw Invalid{where + ".centerOfMass lies outside the bike"};
  }
  return b;
}

}  // namespace

// Returns a catalog only if every entry passes; error is written only on failure.
std::optional<BikeCatalog> BikeCatalog::Parse(std::string_view text, std::string& error) {
  // The last argument turns exceptions off, so broken syntax comes back as a discarded value.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  try {
    if (!root.is_object() || root.value("format", std::string()) != "dirtline-bikes")
      throw Invalid{"format is not \"dirtline-bikes\""};
    BikeCatalog catalog;
    for (const char* list : {"playerBikes", "rivals"}) {
      if (!root.contains(list) || !root[list].is_array() || root[list].empty())
        throw Invalid{fmt::format("\"{}\" must be a list with at least one bike", list)};
      bool rival = std::string_view(list) == "rivals";
      auto& out = rival ? catalog.rivals : catalog.playerBikes;
      for (std::size_t i = 0; i < root[list].size(); ++i)
        out.push_back(Bike(root[list][i], fmt::format("{}[{}]", list, i), rival));
    }
    return catalog;
  } catch (const Invalid& invalid) {
    error = invalid.what;
  } catch (const json::exception& e) {
    error = e.what();
  }
  return std::nullopt;
}

// Gives both lists at least one bike, as Parse demands of a file, so code that picks a bike has
// something to pick. Apart from names and difficulties, these bikes use the defaults of BikeSpec.
BikeCatalog BikeCatalog::Defaults() {
  BikeCatalog catalog;
  BikeSpec bike;
  bike.name = "Rookie";
  catalog.playerBikes.push_back(bike);
  const char* names[] = {"ruru", "deriv", "vurover", "john", "vizovevev"};
  const char* strengths[] = {"easy", "medium", "hard", "hard", "extrahard"};
  for (int i = 0; i < 5; ++i) {
    BikeSpec rival;
    rival.name = names[i];
    rival.difficulty = strengths[i];
    catalog.rivals.push_back(rival);
  }
  return catalog;
}

BikeCatalog BikeCatalog::Load() {
  // Read by every scene build and every portrait: parsed again only once the file changed on disk.
  static std::mutex mutex;
  static std::optional<std::pair<engine::Resources::FileStamp, BikeCatalog>> kept;
  // Taken before the text is read: if the file changes in between, the kept catalog carries the
  // older stamp and the next call reads the file again.
  const std::optional<engine::Resources::FileStamp> stamp = engine::Resources::Stamp("bikes.json");
  if (stamp) {
    std::lock_guard lock(mutex);
    if (kept && kept->first == *stamp) return kept->second;
  }
  // Reading and parsing happen outside the lock, so two threads may both parse; the later one
  // replaces the kept entry.
  auto text = engine::Resources::LoadText("bikes.json");
  if (!text) {
    engine::Log::Error("Bike file bikes.json is missing; using built-in bikes");
    return Defaults();
  }
  std::string error;
  if (auto catalog = Parse(*text, error)) {
    if (stamp) {
      std::lock_guard lock(mutex);
      // Only a good result is kept. A rejected file is read, and its error logged, again on each
      // call.
      kept.emplace(*stamp, *catalog);
    }
    return *catalog;
  }
  engine::Log::Error("Bike file bikes.json rejected: {}; using built-in bikes", error);
  return Defaults();
}

}  // namespace game
