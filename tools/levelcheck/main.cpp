// levelcheck: checks the game's levels and prints a table of them.
//   levelcheck                         static checks and races of every level with every rider
//   levelcheck --static                static checks only
//   levelcheck --level 3 --level 7     only these levels (the set checks still see them all)
//   levelcheck --riders easy,hard      only these riders
//   levelcheck --markdown              the table as Markdown (the README's "Levels" table)
//   levelcheck --curve                 the difficulty curve instead: each skill of rider on the first, a middle
//                                      and the last garage bike against the two-, four- and six-racer fields
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <iterator>
#include <set>

#include "LevelCheck.hpp"
#include "RaceCheck.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "scenes/BikeCatalog.hpp"
#include "scenes/LevelLibrary.hpp"

namespace {

using levelcheck::Rider;

using levelcheck::Field;

std::string Cell(const levelcheck::RaceResult& r) {
  if (r.finished) return fmt::format("{:.1f} s", r.raceTime);
  return fmt::format("{} at {:.0f} m", r.stuck ? "stuck" : "out of time", r.distance);
}

// Place and time gap to the best rival ("-" ahead of the first rival home behind, "?" when none finished).
std::string Placed(const levelcheck::RaceResult& r) {
  if (!r.finished) return fmt::format("{} dnf", r.place);
  if (!r.gap) return fmt::format("{} ?", r.place);
  // The plus flag prints the sign in both directions: place 2 with a gap of 1.84 gives "2 +1.8",
  // place 1 with a gap of -3.27 gives "1 -3.3".
  return fmt::format("{} {:+.1f}", r.place, *r.gap);
}

// The header, the Markdown separator and the rows of the curve all loop over this list, so its
// order is the column order.
constexpr Rider kCurveRiders[] = {Rider::throttle, Rider::autoplay, Rider::skilled};
// The order of the three results inside one cell; the introduction printed above the curve names
// the sizes in the same order, so change both together.
constexpr Field kCurveFields[] = {Field::two, Field::four, Field::six};

}  // namespace

// Checks the raw files first, then the loaded set, then each level while its table row is printed.
// Problems go to stderr and the table to stdout, so the table can be redirected on its own.
// Returns 0 without problems, 1 with any, and 2 for an unknown rider name.
int main(int argc, char** argv) {
  CLI::App app{"Checks the game's levels: format, start, finish, coins, and headless races"};
  std::vector<int> only;
  std::vector<std::string> riderNames = {"throttle", "easy", "medium", "hard", "extrahard", "autoplay", "skilled"};
  bool staticOnly = false, markdown = false, verbose = false, curve = false;
  float limit = levelcheck::RaceCheck::kTimeLimit;
  app.add_option("--level", only, "check only this level (repeatable)");
  app.add_option("--riders", riderNames, "riders: throttle, easy, medium, hard, extrahard, autoplay, skilled")
      ->delimiter(',');
  app.add_option("--time-limit", limit, "race seconds a rider has to reach the finish")->capture_default_str();
  app.add_flag("--static", staticOnly, "no races");
  app.add_flag("--markdown", markdown, "print the table as Markdown");
  app.add_flag("--curve", curve, "print the difficulty curve: place and gap per rider, bike tier and race size");
  app.add_flag("-v,--verbose", verbose, "show the game's log");
  // The variables above are bound by reference and hold the user's values only after this line.
  // The macro itself returns from main on a bad argument or on --help.
  CLI11_PARSE(app, argc, argv);
  engine::Log::SetEcho(verbose);

  // Names are resolved before any level is read, so a typing error ends the run at once instead of
  // after minutes of races.
  std::vector<Rider> riders;
  for (const std::string& name : riderNames) {
    auto rider = levelcheck::RiderNamed(name);
    if (!rider) {
      std::cerr << "levelcheck: unknown rider \"" << name << "\"\n";
      return 2;
    }
    riders.push_back(*rider);
  }
  // With no riders left, the plain table still prints its level columns but the race loop has
  // nothing to run.
  if (staticOnly) riders.clear();

  int problems = 0;
  // Each message counts as one problem, and an empty list prints and counts nothing, so check
  // results can be passed in directly. The exit status rests on this count.
  auto report = [&](const std::string& where, const std::vector<std::string>& found) {
    for (const std::string& p : found) std::cerr << where << ": " << p << "\n";
    problems += static_cast<int>(found.size());
  };

  // The files as they lie, so a file the library leaves out is named too.
  std::vector<std::string> files = engine::Resources::ListFolder(game::LevelLibrary::kFolder, {".json"});
  for (const std::string& file : files) {
    auto text = engine::Resources::LoadText(file);
    report(file, text ? levelcheck::LevelCheck::CheckText(*text) : std::vector<std::string>{"cannot be read"});
  }
  game::LevelLibrary library;
  library.Load();
  // Twelve files with eleven levels loaded add one problem here, besides whatever the text check
  // said about the file left out.
  if (library.Count() != static_cast<int>(files.size()))
    report("levels", {fmt::format("{} files, {} levels loaded", files.size(), library.Count())});
  report("levels", levelcheck::LevelCheck::CheckSet(library.levels()));
  // Without this, a mistyped number would match no level and the run could end with an empty table
  // and status 0.
  for (int number : only)
    if (!library.Find(number)) report(fmt::format("level {}", number), {"no valid level file has this number"});

  const game::BikeCatalog catalog = game::BikeCatalog::Load();
  const int bikes = static_cast<int>(catalog.playerBikes.size());
  // Indexes from 0: nine bikes give 0, 3 and 8. The max calls keep the indexes from going negative
  // with one bike or none, and with few bikes tiers may repeat, as two bikes give 0, 0 and 1.
  const std::vector<int> tiers = {0, std::max(0, bikes / 2 - 1), std::max(0, bikes - 1)};
  if (curve && !staticOnly) {
    riders.clear();
    std::cout << "Place and race seconds behind the best rival against the two-, four- and six-racer fields; coins\n"
                 "picked up by the skilled rider on the last bike (two racers), and what that race pays.\n";
    std::string head = markdown ? "| Level |" : "level";
    for (Rider r : kCurveRiders)
      for (int tier : tiers) {
        // The tiers hold index 0 even for an empty catalogue, so the name is looked up only when
        // there is a bike.
        const std::string name = fmt::format(
            "{} {}", levelcheck::RiderName(r),
            catalog.playerBikes.empty() ? std::string("?") : catalog.playerBikes[static_cast<std::size_t>(tier)].name);
        head += markdown ? fmt::format(" {} |", name) : fmt::format(" | {:>26}", name);
      }
    head += markdown ? " Coins | Paid |" : " | coins |  paid";
    std::cout << head << "\n";
    if (markdown) {
      std::cout << "|---:|";
      // One separator per rider and tier, nine in all; the number must match the header cells or
      // Markdown does not recognise the table.
      for (std::size_t i = 0; i < std::size(kCurveRiders) * tiers.size(); ++i) std::cout << "---|";
      std::cout << "---:|---:|\n";
    }
  }

  std::string header = "level | theme  | name               | length | coins";
  for (Rider r : riders) header += fmt::format(" | {:>16}", levelcheck::RiderName(r));
  // The curve has its own header, printed above, so nothing is printed here.
  if (curve) {
  } else if (markdown) {
    std::cout << "| Level | Theme | Name | Length | Coins |";
    for (Rider r : riders) std::cout << " " << levelcheck::RiderName(r) << " |";
    std::cout << "\n|---:|---|---|---:|---:|";
    for (std::size_t i = 0; i < riders.size(); ++i) std::cout << "---:|";
    std::cout << "\n";
  } else {
    // The rule takes its width from the header, which grows with each rider chosen.
    std::cout << header << "\n" << std::string(header.size(), '-') << "\n";
  }
  for (const game::LevelFile& level : library.levels()) {
    if (!only.empty() && std::find(only.begin(), only.end(), level.number) == only.end()) continue;
    const std::string where = fmt::format("level {}", level.number);
    report(where, levelcheck::LevelCheck::CheckLevel(level));
    report(where, levelcheck::LevelCheck::CheckBuilt(level));
    if (curve) {
      // Static checks for the level have already been reported by now; only its row is left out.
      if (staticOnly) continue;
      std::cout << (markdown ? fmt::format("| {} |", level.number) : fmt::format("{:5}", level.number));
      int coins = 0;
      for (Rider rider : kCurveRiders)
        for (int tier : tiers) {
          std::string cell;
          for (Field field : kCurveFields) {
            // The false lets a won race run on until a rival finishes or the extra time is over.
            // Ending it at the win would leave no gap, and Placed would show "?".
            const levelcheck::RaceResult r = levelcheck::RaceCheck::Race(level, rider, tier, field, false, limit);
            if (!r.finished)
              report(where,
                     {fmt::format("the {} rider on bike {} did not finish among {}: {}", levelcheck::RiderName(rider),
                                  tier + 1, levelcheck::FieldName(field), Cell(r))});
            // Coins come from this single race, not a sum over the row, to match the
            // introduction's promise of the last bike among two racers.
            if (rider == Rider::skilled && tier == tiers.back() && field == Field::two) coins = r.coins;
            cell += (cell.empty() ? "" : " · ") + Placed(r);
          }
          std::cout << (markdown ? fmt::format(" {} |", cell) : fmt::format(" | {:>26}", cell));
          // Races take time, so each cell is shown as soon as its three races are done.
          std::cout.flush();
        }
      // A two-racer race pays every coin picked up, placed or not (100 each).
      const int paid = coins * 100;
      std::cout << (markdown ? fmt::format(" {} | {} |", coins, paid) : fmt::format(" | {:5} | {:5}", coins, paid))
                << "\n";
      continue;
    }
    // Horizontal distance between the two points; the climbs and dips of the track add nothing to
    // it.
    const float length = level.finishPoint.x - level.start.x;
    if (markdown)
      std::cout << fmt::format("| {} | {} | {} | {:.0f} m | {} |", level.number, game::ThemeName(level.theme),
                               level.name, length, level.coins.size());
    else
      std::cout << fmt::format("{:5} | {:6} | {:<18} | {:4.0f} m | {:5}", level.number, game::ThemeName(level.theme),
                               level.name, length, level.coins.size());
    std::cout.flush();
    for (Rider rider : riders) {
      levelcheck::RaceResult result = levelcheck::RaceCheck::Ride(level, rider, 0, limit);
      if (!result.finished)
        report(where, {fmt::format("the {} rider did not finish: {}", levelcheck::RiderName(rider), Cell(result))});
      std::cout << (markdown ? fmt::format(" {} |", Cell(result)) : fmt::format(" | {:>16}", Cell(result)));
      std::cout.flush();
    }
    std::cout << "\n";
  }
  if (problems) std::cerr << "levelcheck: " << problems << " problem" << (problems == 1 ? "" : "s") << "\n";
  // The count itself is not returned: POSIX keeps only the low eight bits of an exit status, so
  // 256 problems would read as success.
  return problems == 0 ? 0 : 1;
}
