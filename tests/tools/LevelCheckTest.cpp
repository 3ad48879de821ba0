// The level checker in CI: every shipped level passes its static checks and is raced to the finish by every
// rider; the checks themselves catch the faults they are there for.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "LevelCheck.hpp"
#include "RaceCheck.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "scenes/BikeCatalog.hpp"
#include "scenes/LevelLibrary.hpp"
#include "support/Sanitized.hpp"

namespace {

using engine::Vector2;
using game::LevelFile;
using game::LevelTheme;
using levelcheck::LevelCheck;
using levelcheck::RaceCheck;
using levelcheck::Rider;

// An empty list gives "", so comparing with "" both demands no problems and prints all of them on
// failure.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// Looks for a fragment in any of the problems; others may be reported beside it.
bool Mentions(const std::vector<std::string>& problems, const std::string& words) {
  return std::any_of(problems.begin(), problems.end(),
                     [&](const std::string& p) { return p.find(words) != std::string::npos; });
}

// Loads the library on the first call and shares it between the tests. Log echo is off just for
// the load. The load also sets the Resources root, which code that reads level files directly
// depends on.
const game::LevelLibrary& Shipped() {
  static const game::LevelLibrary library = [] {
    engine::Log::SetEcho(false);
    engine::Resources::SetRoot({});
    game::LevelLibrary loaded;
    loaded.Load();
    engine::Log::SetEcho(true);
    return loaded;
  }();
  return library;
}

// A small valid level: flat ground, start at 20, finish at 200, 60 m of run-out, two coins.
LevelFile Plain(int number = 2) {
  LevelFile level;
  level.number = number;
  level.name = "Plain";
  // The theme is derived from the number, so Plain(n) carries the theme the checks want for any n.
  level.theme = LevelCheck::ThemeOf(number);
  level.track = {{0, 0}, {100, 0}, {260, 0}};
  level.start = {20, 0.7f};
  level.finishPoint = {200, 0};
  level.finishArea = {199, -0.5f, 2, 8};
  level.finishCamera = {208, 3};
  level.coins = {{60, 1}, {120, 1}};
  return level;
}

TEST(LevelCheckShipped, EveryFileFollowsTheFormat) {
  // Called first for its side effect: the Resources root must be set before the folder is listed.
  Shipped();
  const auto files = engine::Resources::ListFolder(game::LevelLibrary::kFolder, {".json"});
  // A level file the library did not take in shows up as a difference between the two counts.
  EXPECT_EQ(static_cast<int>(files.size()), Shipped().Count()) << "a file the game leaves out";
  for (const std::string& file : files) {
    auto text = engine::Resources::LoadText(file);
    // ASSERT rather than EXPECT, because text is dereferenced next.
    ASSERT_TRUE(text) << file;
    EXPECT_EQ(Joined(LevelCheck::CheckText(*text)), "") << file;
  }
}

TEST(LevelCheckShipped, TheSetIsNumberedThemedAndGrowing) {
  EXPECT_GE(Shipped().Count(), 30);
  // The whole list goes in at once, since these faults lie between levels: gaps, order, growth and
  // neighbouring themes.
  EXPECT_EQ(Joined(LevelCheck::CheckSet(Shipped().levels())), "");
}

TEST(LevelCheckShipped, EveryLevelHasItsStartFinishCoinsAndFinishEffects) {
  for (const LevelFile& level : Shipped().levels()) {
    EXPECT_EQ(Joined(LevelCheck::CheckLevel(level)), "") << "level " << level.number;
    EXPECT_EQ(Joined(LevelCheck::CheckBuilt(level)), "") << "level " << level.number;
  }
}

TEST(LevelCheck, ThemesFollowTheNumber) {
  // The themes repeat every three levels: 4 starts again with desert, 30 is a multiple of three
  // and so snow, and 31 is desert again.
  const std::pair<int, LevelTheme> cases[] = {{1, LevelTheme::desert}, {2, LevelTheme::jungle}, {3, LevelTheme::snow},
                                              {4, LevelTheme::desert}, {5, LevelTheme::jungle}, {30, LevelTheme::snow},
                                              {31, LevelTheme::desert}};
  for (auto [number, theme] : cases) EXPECT_EQ(LevelCheck::ThemeOf(number), theme) << number;
}

// The baseline for the fault tests: as Plain passes untouched, a problem found in a spoiled copy
// comes from the spoiling.
TEST(LevelCheck, APlainLevelPasses) {
  EXPECT_EQ(Joined(LevelCheck::CheckLevel(Plain())), "");
  EXPECT_EQ(Joined(LevelCheck::CheckBuilt(Plain())), "");
}

TEST(LevelCheck, FaultsOfOneLevelAreNamed) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*spoil)(LevelFile&);
    const char* problem;
  };
  const Case cases[] = {
      {"coin in the ground",
       [](LevelFile& l) {
         // The ground here is at height 0, so a coin at 0.2 is above it and still refused: the
         // check wants some clearance. Plain's own coins at height 1 have enough.
         l.coins.push_back({80, 0.2f});
       },
       "coin at x 80.0 lies in or on the ground"},
      {"coin under the ground",
       [](LevelFile& l) {
         l.coins.push_back({90, -3});
       },
       "coin at x 90.0 lies in or on the ground"},
      {"coin out of reach",
       [](LevelFile& l) {
         l.coins.push_back({90, 40});
       },
       "coin at x 90.0 hangs higher than any jump reaches"},
      {"coin inside a solid",
       [](LevelFile& l) {
         // The crate covers x 70 to 76 up to height 2, with the coin in the middle. At height 1
         // over flat ground the coin alone would pass, so the solid is what makes it a fault.
         l.solids.push_back({{{70, -0.2f}, {76, -0.2f}, {76, 2}, {70, 2}}, "crate"});
         l.coins.push_back({73, 1});
       },
       "coin at x 73.0 lies inside a solid"},
      {"coin behind the start",
       [](LevelFile& l) {
         // The start is at x 20, so this coin is behind the rider.
         l.coins.push_back({10, 1});
       },
       "coin at x 10.0 lies off the race"},
      {"finish behind the start",
       [](LevelFile& l) {
         // The finish area moves along with the point, so that the case is about the order of
         // start and finish and not about an area that misses its finish.
         l.finishPoint = {15, 0};
         l.finishArea = {14, -0.5f, 2, 8};
       },
       "does not lie ahead of the start"},
      {"finish in the air", [](LevelFile& l) { l.finishPoint.y = 2; }, "the finish point is not on the ground"},
      {"finish area beside the finish", [](LevelFile& l) { l.finishArea.x = 150; }, "the finish area does not span"},
      {"low finish area", [](LevelFile& l) { l.finishArea.height = 1; }, "the finish area does not span"},
      {"no run-out", [](LevelFile& l) { l.track.back().x = 220; }, "of track beyond the finish"},
      {"finish camera behind", [](LevelFile& l) { l.finishCamera.x = 5; }, "the finish camera marker"},
      {"start in the ground", [](LevelFile& l) { l.start.y = -1; }, "start at height"},
      {"start off the track", [](LevelFile& l) { l.start.x = 2; }, "start x 2.0 is not on the track"},
      {"no coins", [](LevelFile& l) { l.coins.clear(); }, "no coins"},
      {"wrong theme", [](LevelFile& l) { l.theme = LevelTheme::snow; }, "theme snow where level 2 wants jungle"},
      {"hints beyond level 1", [](LevelFile& l) { l.tutorialAccelerate = true; },
       "only level 1 carries tutorial hints"},
  };
  for (const Case& c : cases) {
    // A fresh level for each case, so that faults do not add up.
    LevelFile level = Plain();
    c.spoil(level);
    const auto problems = LevelCheck::CheckLevel(level);
    EXPECT_TRUE(Mentions(problems, c.problem)) << c.what << ":\n" << Joined(problems);
  }
  // Level 1 is checked apart from the table because its rule is the reverse: the hints that are a
  // fault on level 2 are required here. With both hints set, the same level passes both checks.
  LevelFile first = Plain(1);
  EXPECT_TRUE(Mentions(LevelCheck::CheckLevel(first), "level 1 lacks the throttle hint or the stunt hint"));
  first.tutorialAccelerate = true;
  first.stuntHint = game::LevelArea{50, 3, 3, 6};
  EXPECT_EQ(Joined(LevelCheck::CheckLevel(first)), "");
  EXPECT_EQ(Joined(LevelCheck::CheckBuilt(first)), "");
}

TEST(LevelCheck, FaultsOfTheFileAreNamed) {
  const std::string good =
      R"({"format": "dirtline-level", "version": 1, "number": 2, "name": "A", "theme": "jungle",
          "track": [[0, 0], [300, 0]], "start": [20, 0.7], "finishPoint": [200, 0],
          "finishArea": {"x": 199, "y": -0.5, "width": 2, "height": 8}, "finishCamera": [208, 3], "coins": [[50, 1]]})";
  // The unchanged text has to pass first; otherwise the cases below would prove nothing about
  // their edits.
  EXPECT_EQ(Joined(LevelCheck::CheckText(good)), "");
  struct Case {
    std::string from, to, problem;
  };
  // Each row replaces one piece of the good text, and an empty replacement removes a field. The
  // comma beside the field goes with it, so the text stays valid JSON and the fault is found by
  // the field check and not by the parser. Version 1.5 shows that the number is not cut down to 1
  // before it is compared.
  const Case cases[] = {
      {R"("format": "dirtline-level", )", "", "\"format\" is not \"dirtline-level\""},
      {R"("version": 1, )", "", "\"version\" is not 1"},
      {R"("version": 1)", R"("version": 1.5)", "\"version\" is not 1"},
      {R"(, "finishCamera": [208, 3])", "", "\"finishCamera\" is missing"},
      {R"(, "coins": [[50, 1]])", "", "\"coins\" is missing"},
      {R"("finishPoint": [200, 0],)", "", "the game rejects it"},
      {R"([[0, 0], [300, 0]])", R"([[0, 0]])", "the game rejects it"},
  };
  for (const Case& c : cases) {
    std::string text = good;
    const auto at = text.find(c.from);
    // Stops the test if the good text was edited and no longer contains the piece; replace would
    // throw on npos.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    const auto problems = LevelCheck::CheckText(text);
    EXPECT_TRUE(Mentions(problems, c.problem)) << c.problem << ":\n" << Joined(problems);
  }
  // A valid array and an unfinished object get the same message: the top level has to be a
  // complete object.
  EXPECT_TRUE(Mentions(LevelCheck::CheckText("[1, 2]"), "not a JSON object"));
  EXPECT_TRUE(Mentions(LevelCheck::CheckText("{"), "not a JSON object"));
}

TEST(LevelCheck, FaultsOfTheSetAreNamed) {
  // Moves the finish and the end of the track by 10 m per number: level 1 finishes at 210 and
  // level 4 at 240. Each level is longer than the one before, and the run-out stays at 60 m.
  auto longer = [](int number) {
    LevelFile level = Plain(number);
    level.finishPoint.x += static_cast<float>(number) * 10;
    level.finishArea.x += static_cast<float>(number) * 10;
    level.track.back().x += static_cast<float>(number) * 10;
    return level;
  };
  // Four levels and not three, so that the set ends on desert and the snow of level 3 is followed
  // by another theme.
  std::vector<LevelFile> set = {longer(1), longer(2), longer(3), longer(4)};
  EXPECT_EQ(Joined(LevelCheck::CheckSet(set)), "");
  EXPECT_TRUE(Mentions(LevelCheck::CheckSet({}), "no levels"));

  // The last level is snow: declined, it clamps to itself.
  EXPECT_TRUE(
      Mentions(LevelCheck::CheckSet({longer(1), longer(2), longer(3)}), "a declined level 3 would be ridden on snow"));
  std::vector<LevelFile> snowAfterSnow = set;
  // Level 4 is the one ridden when level 3 is declined, so giving it snow as well breaks the rule
  // even though level 3 is not the last.
  snowAfterSnow[3].theme = LevelTheme::snow;
  EXPECT_TRUE(Mentions(LevelCheck::CheckSet(snowAfterSnow), "a declined level 3 would be ridden on snow (level 4)"));
  // One gap causes two reports: the third place holds the wrong number, and number 3 is nowhere in
  // the set.
  std::vector<LevelFile> gap = {longer(1), longer(2), longer(4)};
  EXPECT_TRUE(Mentions(LevelCheck::CheckSet(gap), "level 4 stands where level 3 belongs"));
  EXPECT_TRUE(Mentions(LevelCheck::CheckSet(gap), "level 3 is missing"));
  // Missing numbers are also found at the front, where no earlier level shows the gap.
  const auto firstTwoGone = LevelCheck::CheckSet({longer(3), longer(4)});
  EXPECT_TRUE(Mentions(firstTwoGone, "level 1 is missing"));
  EXPECT_TRUE(Mentions(firstTwoGone, "level 2 is missing"));
  std::vector<LevelFile> shorter = set;
  // Plain(3) finishes at 200, short of level 2 at 220.
  shorter[2] = Plain(3);
  EXPECT_TRUE(Mentions(LevelCheck::CheckSet(shorter), "level 3 is not longer than level 2"));
}

TEST(LevelCheckRace, AWallIsStuckForGoodAndFlatGroundIsFinished) {
  LevelFile flat = Plain();
  const levelcheck::RaceResult ridden = RaceCheck::Ride(flat, Rider::throttle);
  EXPECT_TRUE(ridden.finished);
  EXPECT_FALSE(ridden.stuck);
  // From 20 to 200 is 180 m; at 25 m/s that takes 7.2 s, so a quicker time would mean an
  // implausibly fast bike.
  EXPECT_GT(ridden.raceTime, 180 / 25.0f);
  EXPECT_LT(ridden.raceTime, 30.0f);

  // A wall 12 m high a few metres ahead of the start: no bike climbs it, and the race ends long before the
  // time limit.
  LevelFile wall = Plain();
  // The ground rises 12 m within 0.3 m, 8 m past the start, and stays at that height. The finish
  // is raised with it, so the wall is the one obstacle.
  wall.track = {{0, 0}, {28, 0}, {28.3f, 12}, {260, 12}};
  wall.finishPoint = {200, 12};
  wall.finishArea = {199, 11.5f, 2, 8};
  const levelcheck::RaceResult stopped = RaceCheck::Ride(wall, Rider::throttle);
  EXPECT_FALSE(stopped.finished);
  EXPECT_TRUE(stopped.stuck);
  // The wall is 8 m away, so the bike must have stopped at its foot.
  EXPECT_LT(stopped.distance, 10.0f);
  EXPECT_LT(stopped.raceTime, RaceCheck::kTimeLimit);
  // Together with the time limit above, this shows that the stuck rule ended the race: not before
  // its waiting time had passed, and not because time ran out.
  EXPECT_GE(stopped.raceTime, RaceCheck::kStuckSeconds);

  // Out of time is not stuck.
  const levelcheck::RaceResult late = RaceCheck::Ride(flat, Rider::throttle, 0, 3);
  EXPECT_FALSE(late.finished);
  EXPECT_FALSE(late.stuck);
  EXPECT_NEAR(late.raceTime, 3, 0.03);
}

// The fields of each race size, on flat ground: every rival is counted, the place is among them, and a race
// ridden on for the gap ends with one (settled races stop at the rider's finish and have none).
TEST(LevelCheckRace, AFieldCountsItsRivalsAndTheGapToThem) {
  const LevelFile flat = Plain();
  // The counts include the rider, so a race alone has one racer.
  const std::pair<levelcheck::Field, int> fields[] = {{levelcheck::Field::alone, 1},
                                                      {levelcheck::Field::two, 2},
                                                      {levelcheck::Field::four, 4},
                                                      {levelcheck::Field::six, 6}};
  for (auto [field, racers] : fields) {
    const levelcheck::RaceResult full = RaceCheck::Race(flat, Rider::skilled, 0, field);
    EXPECT_TRUE(full.finished) << levelcheck::FieldName(field);
    EXPECT_EQ(full.racers, racers);
    EXPECT_GE(full.place, 1);
    EXPECT_LE(full.place, racers);
    // A gap needs a rival: it is there in every field but the solo one.
    EXPECT_EQ(full.gap.has_value(), racers > 1) << levelcheck::FieldName(field);
    if (full.gap) {
      // The sign follows the place: negative exactly when the rider came first.
      EXPECT_EQ(*full.gap < 0, full.place == 1) << levelcheck::FieldName(field);
    }
    // With true the race stops once the result is settled. Rivals who come in later cannot change
    // the rider's place or time, so both have to match the full race.
    const levelcheck::RaceResult settled = RaceCheck::Race(flat, Rider::skilled, 0, field, true);
    EXPECT_EQ(settled.place, full.place) << levelcheck::FieldName(field);
    EXPECT_NEAR(settled.raceTime, full.raceTime, 1e-3f);
  }
}

TEST(LevelCheckRace, RidersAreNamed) {
  // Turns each rider into its name and back, so two riders sharing a name would fail; an unknown
  // name yields no rider.
  for (Rider r :
       {Rider::throttle, Rider::easy, Rider::medium, Rider::hard, Rider::extrahard, Rider::autoplay, Rider::skilled})
    EXPECT_EQ(levelcheck::RiderNamed(levelcheck::RiderName(r)), r);
  EXPECT_FALSE(levelcheck::RiderNamed("expert"));
}

using levelcheck::Field;
using testsupport::kSanitized;

// The career's difficulty: the races that pin it, by level. Throttle alone on the first bike wins the first
// levels against the two-racer opponent and loses from level 12 on, also to the four- and six-racer fields
// (a place in the lower half); the skilled rider on the last bike wins every two-racer race.
struct CurveRace {
  Rider rider;
  int bike;  // garage index; -1 is the last bike
  Field field;
};

struct Expected {
  CurveRace race;
  // Both ends are included. An upper end of 999 covers every level, because the tested numbers are
  // read from two digits.
  int fromLevel, toLevel;
  bool wins;  // or: lower half (two racers: second)
};

// The throttle rider has no row for levels 6 to 11: a win is demanded up to 5 and a loss from 12,
// and in between either result is accepted.
constexpr Expected kCurve[] = {
    {{Rider::throttle, 0, Field::two}, 1, 5, true},      {{Rider::throttle, 0, Field::two}, 12, 999, false},
    {{Rider::throttle, 0, Field::four}, 12, 999, false}, {{Rider::throttle, 0, Field::six}, 12, 999, false},
    {{Rider::skilled, -1, Field::two}, 1, 999, true},
};

int LastBike() {
  // Static, so the catalogue is loaded once and not for every race.
  static const int last = static_cast<int>(game::BikeCatalog::Load().playerBikes.size()) - 1;
  return last;
}

// One test per shipped level, so CTest runs the levels side by side. The races are deterministic, so a
// sanitizer build, some ten times slower, rides one race a level in turn: every level and every race is
// still raced there.
class LevelCheckRaces : public ::testing::TestWithParam<int> {};

TEST_P(LevelCheckRaces, EveryRiderAndTheAutoplayBotReachTheFinishAndTheCurveHolds) {
  const LevelFile* level = Shipped().Find(GetParam());
  // The number comes from a file name, so a file the library left out ends here instead of in a
  // null dereference.
  ASSERT_NE(level, nullptr);
  // Alone first, then the curve's races of this level.
  std::vector<Expected> races;
  // Seven solo races on the first bike, which the curve adds to: level 15 gets three lost throttle
  // races and one skilled win, 11 in all.
  for (Rider r :
       {Rider::throttle, Rider::easy, Rider::medium, Rider::hard, Rider::extrahard, Rider::autoplay, Rider::skilled})
    races.push_back({{r, 0, Field::alone}, 1, 999, true});
  for (const Expected& e : kCurve)
    if (level->number >= e.fromLevel && level->number <= e.toLevel) races.push_back(e);
  // The level number picks the race: level 15 with 11 races takes index 4, the extrahard rider
  // alone.
  if (kSanitized) races = {races[static_cast<std::size_t>(level->number) % races.size()]};
  for (const Expected& e : races) {
    const int bike = e.race.bike < 0 ? LastBike() : e.race.bike;
    // Settled, since only the place and the finish are looked at and the gap is not needed.
    const levelcheck::RaceResult r = RaceCheck::Race(*level, e.race.rider, bike, e.race.field, true);
    const std::string who = fmt::format("{} rider on bike {} ({})", levelcheck::RiderName(e.race.rider), bike + 1,
                                        levelcheck::FieldName(e.race.field));
    // A race that is lost ends when the rivals ahead are home; the rider's own finish is ridden alone.
    if (e.race.field == Field::alone || e.wins) {
      EXPECT_TRUE(r.finished) << who << (r.stuck ? " stuck" : " out of time") << " at " << r.distance << " of "
                              << r.length << " m after " << r.raceTime << " s";
    }
    // A rider alone has no rivals, so there is no place worth checking.
    if (e.race.field == Field::alone) continue;
    if (e.wins) {
      EXPECT_EQ(r.place, 1) << who;
    } else {
      // Doubling avoids a fraction: of two racers the second passes (4 > 2), of four the third (6
      // > 4), of six the fourth (8 > 6) but not the third (6 > 6).
      EXPECT_GT(r.place * 2, r.racers) << who << " placed " << r.place << " of " << r.racers;
    }
  }
}

// Supplies the test parameters, which gtest needs before any test body runs. It lists the folder
// itself instead of asking the library, so a level file the library rejects still gets a test, and
// that test fails.
std::vector<int> ShippedNumbers() {
  std::vector<int> numbers;
  for (const auto& entry : std::filesystem::directory_iterator(LEVELCHECK_LEVELS_DIR)) {
    const std::string name = entry.path().filename().string();
    // Twelve characters is the length of "level07.json", from which the two digits give 7; names
    // with one or three digits are passed over.
    if (name.size() == 12 && name.rfind("level", 0) == 0 && entry.path().extension() == ".json")
      numbers.push_back(std::stoi(name.substr(5, 2)));
  }
  // directory_iterator promises no order, so sorting keeps the order of the tests stable.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

INSTANTIATE_TEST_SUITE_P(LevelCheckRaces, LevelCheckRaces, ::testing::ValuesIn(ShippedNumbers()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Level 7 becomes "Level07", so the names also sort by number.
                           return fmt::format("Level{:02}", info.param);
                         });

}  // namespace
