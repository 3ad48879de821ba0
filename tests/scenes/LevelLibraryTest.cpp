/*
 * Checks level files from two sides. One group of tests loads the shipped set once, keeps it in
 * static members and measures its geometry: slopes, gaps, coins, start and finish. The other group
 * writes small files into a temporary asset root and checks which of them the library accepts, how
 * it orders them and what it logs. Both groups depend on the global asset root, so it has to be
 * set before a load. The log assertions work through a tap that records lines for as long as its
 * object lives.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "scenes/LevelLibrary.hpp"
#include "scenes/SceneRegistry.hpp"

using namespace game;
using engine::Vector2;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Degrees. The slope checks add 0.1 to this so that rounding in the stored points does not fail a
// face built exactly at the limit.
constexpr double kMaxSlopeDeg = 35;
constexpr double kGravity = 9.81;

// Unsigned angle of the line from a to b, so climbs and drops count alike: 1 across and 0.7 up or
// down gives about 35. Points with equal x divide by zero, which is why the solids check tests the
// width first.
double SlopeDeg(Vector2 a, Vector2 b) { return std::atan(std::fabs((b.y - a.y) / (b.x - a.x))) * 180 / kPi; }

// Even-odd test: counts the edges crossed by a ray running from p towards larger x, and an odd
// count means inside. For the square from (0,0) to (2,2) and p = (1,1), only the right side lies
// ahead, so the answer is true. An empty polygon never enters the loop and gives false.
bool InsidePolygon(const std::vector<Vector2>& poly, Vector2 p) {
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vector2& a = poly[i];
    const Vector2& b = poly[j];
    // Comparing with > on both ends counts a corner at exactly p.y for one of its two edges only
    // when the outline really crosses there. It also skips horizontal edges before the division by
    // b.y - a.y.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Records log lines while it lives and turns the echo off meanwhile. The tap's callback holds this
// object's address, so the object must stay where it was built until the destructor removes the
// tap.
class LogCapture {
 public:
  LogCapture() {
    engine::Log::SetEcho(false);
    tap_ = engine::Log::AddTap([this](engine::LogType type, std::string_view line) {
      lines.push_back({type, std::string(line)});
    });
  }
  ~LogCapture() {
    engine::Log::RemoveTap(tap_);
    engine::Log::SetEcho(true);
  }
  // Counts lines of exactly this type that contain the needle anywhere, so a test may quote just
  // part of a message.
  int Count(std::string_view needle, engine::LogType type) const {
    int n = 0;
    for (auto& [t, line] : lines)
      if (t == type && line.find(needle) != std::string::npos) ++n;
    return n;
  }
  // Everything that is not Info counts, so a test can prove that no warning or error came beyond
  // the ones it names.
  int Problems() const {
    int n = 0;
    for (auto& [t, line] : lines)
      if (t != engine::LogType::Info) ++n;
    return n;
  }
  std::vector<std::pair<engine::LogType, std::string>> lines;

 private:
  engine::Log::ListenerId tap_ = 0;
};

// The shipped level set, read through the default asset root, with each file's raw document for the fields
// the game does not read (the generator's feature list with its lips, gaps and steep stretches).
class LevelLibraryShipped : public ::testing::Test {
 protected:
  // Runs once for the whole group, since the tests only read the result. The capture has to exist
  // before Load to see its messages, and its count is copied out because the capture ends with
  // this function.
  static void SetUpTestSuite() {
    engine::Resources::SetRoot({});
    library_ = new LevelLibrary;
    LogCapture capture;
    library_->Load();
    problems_ = capture.Problems();
    for (const std::string& file : engine::Resources::ListFolder("levels", {".json"})) {
      // Exceptions are turned off here, so an unreadable or malformed file gives a discarded value
      // that is not an object and is skipped. The size comparison in the first test then shows the
      // difference if the library did accept that file.
      auto doc = nlohmann::json::parse(engine::Resources::LoadText(file).value_or(""), nullptr, false);
      if (doc.is_object() && doc.contains("number")) docs_[doc["number"].get<int>()] = doc;
    }
  }
  static void TearDownTestSuite() {
    delete library_;
    library_ = nullptr;
    docs_.clear();
  }
  // at() throws for an unknown number or a document without features, so a test fails instead of
  // passing over an empty list.
  static const nlohmann::json& Features(int number) { return docs_.at(number).at("features"); }

  static inline LevelLibrary* library_ = nullptr;
  static inline int problems_ = 0;
  static inline std::map<int, nlohmann::json> docs_;
};

// Numbers must run 1, 2, 3 and so on without a hole, so that position i holds level i + 1. The
// other tests of this group use the number to look up the raw document.
TEST_F(LevelLibraryShipped, EveryLevelLoadsInOrderWithoutComplaint) {
  EXPECT_EQ(problems_, 0);
  ASSERT_GE(library_->Count(), 6);
  for (int i = 0; i < library_->Count(); ++i) {
    EXPECT_EQ(library_->levels()[i].number, i + 1);
    ASSERT_NE(library_->Find(i + 1), nullptr);
    EXPECT_EQ(library_->Find(i + 1)->number, i + 1);
    EXPECT_FALSE(library_->levels()[i].name.empty());
  }
  EXPECT_EQ(library_->Find(0), nullptr);
  EXPECT_EQ(library_->Find(library_->Count() + 1), nullptr);
  EXPECT_EQ(docs_.size(), library_->levels().size());
}

TEST_F(LevelLibraryShipped, EveryThirdLevelIsSnowAndADeclinedOneRidesAnotherTheme) {
  std::map<LevelTheme, int> counts;
  for (const LevelFile& level : library_->levels()) {
    SCOPED_TRACE(level.number);
    // The themes repeat in threes: level 1 is desert, 2 jungle, 3 snow, and level 7 is desert
    // again because 7 % 3 is 1.
    const LevelTheme expected = level.number % 3 == 0   ? LevelTheme::snow
                                : level.number % 3 == 1 ? LevelTheme::desert
                                                        : LevelTheme::jungle;
    EXPECT_EQ(level.theme, expected);
    ++counts[level.theme];
    if (level.theme == LevelTheme::snow) {
      // A declined snow level moves on to the next level's scenery, the last one when there is no next.
      const LevelFile* instead = library_->Find(std::min(level.number + 1, library_->Count()));
      ASSERT_NE(instead, nullptr);
      // If the set ended on a snow level, the lookup above would return that same level and this
      // would fail, so the last level has to have another theme.
      EXPECT_NE(instead->theme, LevelTheme::snow);
    }
  }
  for (LevelTheme theme : {LevelTheme::desert, LevelTheme::jungle, LevelTheme::snow}) EXPECT_GE(counts[theme], 2);
}

TEST_F(LevelLibraryShipped, TheRaceStartsOnFlatGroundWithRoomAroundIt) {
  for (const LevelFile& level : library_->levels()) {
    SCOPED_TRACE(level.number);
    const float ground = level.SurfaceY(level.start.x);
    EXPECT_GE(level.start.x - level.track.front().x, 10.0f);
    EXPECT_GT(level.start.y, ground);
    EXPECT_LT(level.start.y, ground + 1.5f);
    for (const Vector2& p : level.track)
      if (p.x >= level.start.x - 10 && p.x <= level.start.x + 15) {
        EXPECT_FLOAT_EQ(p.y, ground) << "x = " << p.x;
      }
  }
}

TEST_F(LevelLibraryShipped, TheFinishLiesAheadOnFlatGroundWithARunOut) {
  for (const LevelFile& level : library_->levels()) {
    SCOPED_TRACE(level.number);
    const LevelArea& area = level.finishArea;
    EXPECT_GT(level.finishPoint.x, level.start.x + 100);
    EXPECT_FLOAT_EQ(level.finishPoint.y, level.SurfaceY(level.finishPoint.x));
    EXPECT_LE(area.x, level.finishPoint.x);
    EXPECT_GE(area.x + area.width, level.finishPoint.x);
    EXPECT_LE(area.y, level.finishPoint.y);
    EXPECT_GE(area.y + area.height, level.finishPoint.y + 3);  // a bike riding through crosses it
    EXPECT_GE(level.track.back().x - (area.x + area.width), 40.0f);
    for (const Vector2& p : level.track)
      if (p.x >= level.finishPoint.x - 10) {
        EXPECT_FLOAT_EQ(p.y, level.finishPoint.y) << "x = " << p.x;
      }
    EXPECT_GT(level.finishCamera.x, level.start.x);
  }
}

TEST_F(LevelLibraryShipped, CoinsFloatAboveTheTrackAndOutsideSolids) {
  for (const LevelFile& level : library_->levels()) {
    SCOPED_TRACE(level.number);
    EXPECT_FALSE(level.coins.empty());
    for (const Vector2& coin : level.coins) {
      EXPECT_GT(coin.y, level.SurfaceY(coin.x) + 0.5f) << "coin at x = " << coin.x;
      EXPECT_GT(coin.x, level.start.x);
      EXPECT_LT(coin.x, level.finishPoint.x);
      for (const LevelSolid& solid : level.solids) EXPECT_FALSE(InsidePolygon(solid.points, coin)) << coin.x;
    }
  }
}

TEST_F(LevelLibraryShipped, NothingIsSteeperThanTheLimitButMarkedLips) {
  for (const LevelFile& level : library_->levels()) {
    SCOPED_TRACE(level.number);
    std::vector<std::pair<float, float>> marked;
    for (const auto& feature : Features(level.number))
      if (feature.contains("steep"))
        for (const auto& range : feature["steep"]) marked.push_back({range[0].get<float>(), range[1].get<float>()});
    // The whole segment must lie inside one marked range, give or take 0.01. With a range of 10 to
    // 12, a segment from 11.5 to 12 passes and one from 11.8 to 12.3 does not.
    auto allowed = [&](float a, float b) {
      for (auto [lo, hi] : marked)
        if (a >= lo - 0.01f && b <= hi + 0.01f) return true;
      return false;
    };
    for (std::size_t i = 1; i < level.track.size(); ++i) {
      const Vector2 a = level.track[i - 1], b = level.track[i];
      EXPECT_LE(b.x - a.x, 0.551f);
      EXPECT_GE(b.x - a.x, 0.049f);  // no tiny edges for the physics chain
      if (SlopeDeg(a, b) > kMaxSlopeDeg + 0.1) {
        EXPECT_TRUE(allowed(a.x, b.x)) << "track at x = " << a.x;
      }
    }
    // The exposed sides of solids count too: a vertical face is only allowed at a marked lip.
    for (const LevelSolid& solid : level.solids) {
      for (std::size_t i = 0; i < solid.points.size(); ++i) {
        // The modulo joins the last point back to the first, so the closing edge is checked as
        // well.
        Vector2 a = solid.points[i], b = solid.points[(i + 1) % solid.points.size()];
        // Puts the left end first, as allowed() expects its lower x first whichever way the
        // outline runs.
        if (a.x > b.x) std::swap(a, b);
        const Vector2 mid = (a + b) * 0.5f;
        if (mid.y <= level.SurfaceY(mid.x) + 0.01f) continue;  // buried
        // The width test comes first so that a vertical edge never reaches the division in
        // SlopeDeg.
        if (b.x - a.x < 1e-4f || SlopeDeg(a, b) > kMaxSlopeDeg + 0.1) {
          EXPECT_TRUE(allowed(a.x, b.x)) << a.x;
        }
      }
    }
  }
}

TEST_F(LevelLibraryShipped, GapsAreClearableAtAnAverageSpeedAndLandOnADownslope) {
  int gaps = 0;
  for (const LevelFile& level : library_->levels()) {
    for (const auto& feature : Features(level.number)) {
      if (feature["kind"] != "gap") continue;
      ++gaps;
      const Vector2 lip{feature["lip"][0].get<float>(), feature["lip"][1].get<float>()};
      const Vector2 landing{feature["landing"][0].get<float>(), feature["landing"][1].get<float>()};
      SCOPED_TRACE(testing::Message() << "level " << level.number << ", gap at x = " << lip.x);
      EXPECT_FLOAT_EQ(level.SurfaceY(lip.x), lip.y);
      EXPECT_FLOAT_EQ(level.SurfaceY(landing.x), landing.y);
      // Take-off angle as the track has it, from the face just before the lip.
      const Vector2 face{lip.x - 0.3f, level.SurfaceY(lip.x - 0.3f)};
      const double angle = std::atan2(lip.y - face.y, lip.x - face.x);
      // Drag-free range on level ground at 14 m/s, v * v * sin(2 * angle) / g. A 20 degree lip
      // gives about 12.8, so the gap may be at most about 7.7 wide, 60 percent of that. The
      // landing is also required to be no higher than the lip, so the drop can only add to the
      // reach.
      const double range = 14.0 * 14.0 * std::sin(2 * angle) / kGravity;
      EXPECT_LE(landing.x - lip.x, 0.6 * range + 0.01);
      EXPECT_LE(landing.y, lip.y);
      // A real hole, and one a bike that falls short can climb out of.
      float lowest = lip.y, lowestX = lip.x;
      // Samples every 0.05 to find the bottom of the pit. Its x then separates the descent from
      // the far side, where the climb is limited.
      for (float x = lip.x; x <= landing.x; x += 0.05f)
        if (level.SurfaceY(x) < lowest) lowest = level.SurfaceY(x), lowestX = x;
      EXPECT_LE(lowest, std::min(lip.y, landing.y) - 1.0f);
      for (const Vector2& p : level.track)
        if (p.x > lowestX && p.x < landing.x) {
          float back = level.SurfaceY(p.x - 0.25f);
          // atan2 keeps the sign, so only a rise over the last quarter unit can break the limit
          // and falling ground passes.
          EXPECT_LE(std::atan2(p.y - back, 0.25f) * 180 / kPi, 30.0) << "pit side at x = " << p.x;
        }
      // Past a short deck the ground falls away, so a long jump lands on a slope, not a wall or a flat.
      EXPECT_LT(level.SurfaceY(landing.x + 4), landing.y);
      for (float x = landing.x; x < landing.x + 8; x += 0.25f) EXPECT_LE(level.SurfaceY(x + 0.25f), level.SurfaceY(x) + 1e-4f);
    }
  }
  // Guards against a pass without any checks, which would happen if no feature had the kind "gap".
  EXPECT_GE(gaps, 5);
}

TEST_F(LevelLibraryShipped, LevelOneTeachesThrottleAndStunt) {
  const LevelFile* first = library_->Find(1);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->tutorialAccelerate);
  ASSERT_TRUE(first->stuntHint);
  const LevelArea hint = *first->stuntHint;
  EXPECT_GE(first->finishPoint.x - first->start.x, 450.0f);
  EXPECT_LE(first->track.back().x - first->track.front().x, 650.0f);
  EXPECT_LE(first->coins.size(), 30u);

  // The hint lies in the air behind a kicker's lip, where the bike has been flying for the 15 physics steps
  // (0.3 s) after which the stunt button shows, so the paused player has the button to press.
  const nlohmann::json* kicker = nullptr;
  // Later matches overwrite earlier ones, so the last kicker listed with its lip before the hint
  // is used.
  for (const auto& feature : Features(1))
    if (feature["kind"] == "kicker" && feature["lip"][0].get<float>() < hint.x) kicker = &feature;
  ASSERT_NE(kicker, nullptr);
  const Vector2 lip{(*kicker)["lip"][0].get<float>(), (*kicker)["lip"][1].get<float>()};
  const double angle = (*kicker)["angle"].get<double>() * kPi / 180;
  // The 15 in this product is a speed along the take-off direction and 0.3 the time. At 20 degrees
  // the hint must start at least 15 * 0.94 * 0.3, about 4.2, past the lip.
  EXPECT_GE(hint.x - lip.x, 15 * std::cos(angle) * 0.3);
  for (float x = hint.x; x <= hint.x + hint.width; x += 0.25f) EXPECT_GE(hint.y, first->SurfaceY(x) + 2.0f);
  // An ordinary jump, 12 m/s at the lip, carries the bike's centre through it.
  bool through = false;
  // At 12 m/s the centre moves about 0.12 or less per step near the lip, fine enough not to jump
  // over the hint area.
  for (double t = 0; t < 2; t += 0.01) {
    Vector2 c{static_cast<float>(lip.x + 12 * std::cos(angle) * t),
              static_cast<float>(lip.y + 0.65 + 12 * std::sin(angle) * t - kGravity * t * t / 2)};
    if (hint.Contains(c)) through = true;
  }
  EXPECT_TRUE(through);
  for (const LevelFile& level : library_->levels())
    if (level.number != 1) {
      EXPECT_FALSE(level.tutorialAccelerate || level.stuntHint) << level.number;
    }
}

TEST_F(LevelLibraryShipped, LevelsGrowLonger) {
  const auto& levels = library_->levels();
  for (std::size_t i = 1; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i].number);
    // Compares the ride from start to finish, not the whole track, and two equal rides fail.
    EXPECT_GT(levels[i].finishPoint.x - levels[i].start.x, levels[i - 1].finishPoint.x - levels[i - 1].start.x);
    if (levels[i].number <= 6) {
      EXPECT_GE(levels[i].length(), 600.0f);
      EXPECT_LE(levels[i].length(), 950.0f);
    }
  }
}

// A private asset root; the default one is restored afterwards.
class LevelLibraryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string,
    // and it holds the real folder name afterwards.
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "dirtline-levels-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "levels");
    engine::Resources::SetRoot(root_);
  }
  void TearDown() override {
    engine::Resources::SetRoot({});
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next Load. An existing file of that name is replaced.
    std::ofstream(root_ / "levels" / name, std::ios::binary) << text;
  }
  // A small level the loader accepts: flat track from 0 to 200, start at 20, finish at 150 inside
  // an area from 149 to 151. Tests break one field of it to provoke one particular rejection.
  static std::string Level(int number) {
    return nlohmann::json{{"format", "dirtline-level"},
                          {"version", 1},
                          {"number", number},
                          {"theme", "desert"},
                          {"track", {{0, 0}, {200, 0}}},
                          {"start", {20, 0.7}},
                          {"finishPoint", {150, 0}},
                          {"finishArea", {{"x", 149}, {"y", -0.5}, {"width", 2}, {"height", 8}}}}
        .dump();
  }
  std::vector<int> Numbers() const {
    std::vector<int> numbers;
    for (const LevelFile& level : library_.levels()) numbers.push_back(level.number);
    return numbers;
  }

  std::filesystem::path root_;
  LevelLibrary library_;
  LogCapture log_;
};

TEST_F(LevelLibraryFiles, KeepsOnlyTheGoodFileAndNamesEachProblem) {
  Write("level01.json", Level(1));
  Write("level02.json", "{\"format\": \"dirtline-level\", ");
  Write("level03.json", Level(1));
  EXPECT_EQ(library_.Load(), 1);
  EXPECT_EQ(Numbers(), std::vector<int>{1});
  EXPECT_EQ(log_.Count("Level file levels/level02.json rejected: not valid JSON", engine::LogType::Error), 1);
  EXPECT_EQ(log_.Count("Level file levels/level03.json rejected: level 1 is already defined by levels/level01.json",
                       engine::LogType::Error),
            1);
  EXPECT_EQ(log_.Problems(), 2);
}

TEST_F(LevelLibraryFiles, AFileThatBreaksTheFormatIsRejectedWithTheReason) {
  Write("level01.json", Level(1));
  auto broken = nlohmann::json::parse(Level(2));
  broken.erase("track");
  Write("level02.json", broken.dump());
  auto behind = nlohmann::json::parse(Level(3));
  // Puts the finish at x = 10, behind the start at x = 20.
  behind["finishPoint"] = {10, 0};
  Write("level03.json", behind.dump());
  EXPECT_EQ(library_.Load(), 1);
  EXPECT_EQ(log_.Count("Level file levels/level02.json rejected: missing \"track\"", engine::LogType::Error), 1);
  EXPECT_EQ(log_.Count("Level file levels/level03.json rejected: finishPoint does not lie ahead of start",
                       engine::LogType::Error),
            1);
}

TEST_F(LevelLibraryFiles, OrdersByNumberNotFileNameAndLogsGaps) {
  Write("a.json", Level(7));
  Write("b.json", Level(2));
  Write("c.json", Level(1));
  Write("d.json", Level(4));
  Write("notes.txt", "not a level");
  EXPECT_EQ(library_.Load(), 4);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 4, 7}));
  EXPECT_EQ(library_.Count(), 4);
  ASSERT_NE(library_.Find(7), nullptr);
  EXPECT_EQ(library_.Find(7)->number, 7);
  EXPECT_EQ(library_.Find(3), nullptr);
  EXPECT_EQ(library_.Find(8), nullptr);
  EXPECT_EQ(log_.Count("Level numbers have a gap: level 3 is missing", engine::LogType::Warning), 1);
  // Levels 5 and 6 are both absent between 4 and 7 and share one message, while the single missing
  // level 3 has its own wording.
  EXPECT_EQ(log_.Count("Level numbers have a gap: levels 5 to 6 are missing", engine::LogType::Warning), 1);
  EXPECT_EQ(log_.Problems(), 2);  // the text file is no level and goes unmentioned
}

TEST_F(LevelLibraryFiles, AMissingFirstLevelIsAGapToo) {
  Write("level03.json", Level(3));
  EXPECT_EQ(library_.Load(), 1);
  EXPECT_EQ(log_.Count("levels 1 to 2 are missing", engine::LogType::Warning), 1);
}

TEST_F(LevelLibraryFiles, LoadingAgainReplacesTheSet) {
  Write("level01.json", Level(1));
  Write("level02.json", Level(2));
  EXPECT_EQ(library_.Load(), 2);
  std::filesystem::remove(root_ / "levels" / "level02.json");
  EXPECT_EQ(library_.Load(), 1);
  EXPECT_EQ(library_.Find(2), nullptr);
}

// Parsed files are kept between loads; one that changes on disk is read again and judged again.
TEST_F(LevelLibraryFiles, AFileChangedOnDiskIsReadAgain) {
  Write("level01.json", Level(1));
  Write("level02.json", Level(2));
  EXPECT_EQ(library_.Load(), 2);
  Write("level02.json", "{\"format\": ");
  EXPECT_EQ(library_.Load(), 1);
  EXPECT_EQ(log_.Count("Level file levels/level02.json rejected: not valid JSON", engine::LogType::Error), 1);
  EXPECT_EQ(library_.Load(), 1);
  // The capture keeps lines from earlier loads, so 2 means that the second load of the unchanged
  // bad file reported it once more.
  EXPECT_EQ(log_.Count("Level file levels/level02.json rejected: not valid JSON", engine::LogType::Error), 2);
  // The number inside the file decides, not the file name, so level02.json may hold level 12.
  Write("level02.json", Level(12));
  EXPECT_EQ(library_.Load(), 2);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 12}));
}

TEST_F(LevelLibraryFiles, NoLevelsIsAnError) {
  EXPECT_EQ(library_.Load(), 0);
  EXPECT_EQ(library_.Count(), 0);
  EXPECT_EQ(library_.Find(1), nullptr);
  EXPECT_EQ(log_.Count("No valid level file in levels", engine::LogType::Error), 1);
  EXPECT_EQ(library_.Load("elsewhere"), 0);
  EXPECT_EQ(log_.Count("No valid level file in elsewhere", engine::LogType::Error), 1);
}

// What the command line checks --level and --bike against: the numbers that exist, not how many files.
TEST_F(LevelLibraryFiles, TheLaunchChecksSeeLevelNumbersNotPositions) {
  Write("level01.json", Level(1));
  Write("level02.json", "{\"format\": ");
  Write("level03.json", Level(3));
  // Two files are valid, yet the count is 3, the highest number. That makes the count alone no
  // proof that a level exists: 2 is within it and still has to be refused below.
  EXPECT_EQ(LevelCount(), 3);
  const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {2, false}, {3, true}, {4, false}, {-1, false}};
  for (auto [number, exists] : cases) EXPECT_EQ(LevelExists(number), exists) << number;
  // With the folder gone the answers must drop to none, so neither function may hold on to its
  // earlier result.
  std::filesystem::remove_all(root_ / "levels");
  EXPECT_EQ(LevelCount(), 0);
  EXPECT_FALSE(LevelExists(1));
}

TEST(LaunchChecks, CountTheShippedLevelsAndGarageBikes) {
  engine::Resources::SetRoot({});
  // These totals are exact, so adding or removing a shipped level or a bike means changing them
  // here.
  EXPECT_EQ(LevelCount(), 31);
  EXPECT_TRUE(LevelExists(31));
  EXPECT_FALSE(LevelExists(32));
  EXPECT_EQ(BikeCount(), 10);
}

}  // namespace
