/*
 * Checks ParseLevelFile on JSON text: a valid level must give its values, and a broken one must
 * give an empty result with an error that names the field. The tests start from one valid document
 * and change it in memory, so no level file on disk is involved. Reading is strict about the
 * fields it knows and lenient about newer version numbers and fields it does not know.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "scenes/LevelFile.hpp"

using namespace game;

namespace {

// Parsed anew on each call, so a test may alter its document freely. It leaves out the finish
// camera on purpose, to show the default.
nlohmann::json ValidLevel() {
  return nlohmann::json::parse(R"({
    "format": "dirtline-level", "version": 1, "number": 3, "name": "Test", "theme": "snow",
    "track": [[0, 0], [10, 0], [20, 5], [40, 5]],
    "solids": [{"points": [[12, 0], [16, 2], [16, 0]], "look": "ramp"}],
    "props": [{"kind": "pine", "x": 5, "y": 0, "scale": 1.5}],
    "coins": [[8, 1.5], [25, 6.5]],
    "start": [2, 0.5], "finishPoint": [35, 5],
    "finishArea": {"x": 34, "y": 5, "width": 2, "height": 6},
    "tutorial": {"accelerate": true, "stuntHint": {"x": 11, "y": 0, "width": 2, "height": 5}}
  })");
}

TEST(LevelFile, AValidFileReadsEveryField) {
  std::string error;
  auto level = ParseLevelFile(ValidLevel().dump(), error);
  ASSERT_TRUE(level) << error;
  EXPECT_EQ(level->number, 3);
  EXPECT_EQ(level->theme, LevelTheme::snow);
  EXPECT_EQ(level->track.size(), 4u);
  EXPECT_EQ(level->solids.size(), 1u);
  EXPECT_EQ(level->props[0].kind, "pine");
  EXPECT_FLOAT_EQ(level->props[0].scale, 1.5f);
  EXPECT_EQ(level->coins.size(), 2u);
  EXPECT_EQ(level->finishCamera, level->finishPoint);  // defaults to the finish point
  EXPECT_TRUE(level->tutorialAccelerate);
  ASSERT_TRUE(level->stuntHint);
  // Halfway between (10, 0) and (20, 5), so the height is 2.5. Left of the track the first point's
  // height holds, right of it the last one's.
  EXPECT_FLOAT_EQ(level->SurfaceY(15), 2.5f);
  EXPECT_FLOAT_EQ(level->SurfaceY(-5), 0.0f);
  EXPECT_FLOAT_EQ(level->SurfaceY(99), 5.0f);
  EXPECT_FLOAT_EQ(level->length(), 40.0f);
}

TEST(LevelFile, BrokenFilesAreRejectedWithTheProblemNamed) {
  struct Case {
    const char* pointer;  // JSON pointer to change
    nlohmann::json value; // null: remove the field
    const char* message;
  };
  // The values are chosen against the valid document: x = 5 for track[2] falls behind track[1] at
  // 10, a start at 100 lies past the track's end at 40, and a finish at 1 lies behind the start at
  // 2.
  const Case cases[] = {
      {"/format", "other", "format is not"},
      {"/version", "1", "version must be a positive integer"},
      {"/number", 0, "number must be an integer"},
      {"/theme", "lava", "unknown theme \"lava\""},
      {"/track", nullptr, "missing \"track\""},
      {"/track", nlohmann::json::array({nlohmann::json::array({0, 0})}), "track needs at least 2 points"},
      {"/track/2/0", 5, "track[2] does not lie to the right"},
      {"/track/1", "x", "track[1] must be a point"},
      {"/coins/0/1", "high", "coins[0].y must be a number"},
      {"/start", nullptr, "missing \"start\""},
      {"/start/0", 100, "start is not above the track"},
      {"/finishPoint/0", 1, "finishPoint does not lie ahead of start"},
      {"/finishArea/width", -1, "finishArea must have a positive size"},
      {"/finishArea/height", nullptr, "finishArea lacks height"},
      {"/solids/0/points", nlohmann::json::array(), "solids[0].points needs at least 3 points"},
      {"/props/0/scale", 0, "props[0].scale must be positive"},
      {"/tutorial/accelerate", "yes", "tutorial.accelerate must be true or false"},
  };
  for (const Case& c : cases) {
    auto doc = ValidLevel();
    nlohmann::json::json_pointer ptr(c.pointer);
    // Erasing through the parent makes the key disappear. Assigning null would leave it in place
    // and test a wrong type instead of a missing field.
    if (c.value.is_null())
      doc[ptr.parent_pointer()].erase(ptr.back());
    else
      doc[ptr] = c.value;
    std::string error;
    EXPECT_FALSE(ParseLevelFile(doc.dump(), error)) << c.pointer;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.pointer << ": " << error;
  }
  std::string error;
  EXPECT_FALSE(ParseLevelFile("{\"format\": ", error));
  EXPECT_EQ(error, "not valid JSON");
  // Valid JSON, but a list where an object is expected.
  EXPECT_FALSE(ParseLevelFile("[1, 2]", error));
  // The length is given because a plain literal would end at the zero byte and become an empty
  // string.
  EXPECT_FALSE(ParseLevelFile(std::string(1, '\0'), error));
}

// Files from a later format must stay readable: the higher version is kept as read and the unknown
// field does no harm.
TEST(LevelFile, NewerVersionsAndUnknownFieldsStillLoad) {
  auto doc = ValidLevel();
  doc["version"] = 2;
  doc["weather"] = "windy";
  std::string error;
  auto level = ParseLevelFile(doc.dump(), error);
  ASSERT_TRUE(level) << error;
  EXPECT_EQ(level->version, 2);
}

}  // namespace
