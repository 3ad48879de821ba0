/*
 * Checks how the bike catalogue is read, by Parse from text in memory and by Load from bikes.json
 * under the engine's resource root. Parse answers bad input with an empty result and fills the
 * error text, while Load falls back to a built-in catalogue of one bike and five rivals. The
 * resource root and the log echo are shared by the whole process, so the tests that change them
 * set them back before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "scenes/BikeCatalog.hpp"

using namespace game;

namespace {

TEST(BikeCatalog, ShippedFileHasTenBikesInGarageOrderAndFiveRivals) {
  engine::Resources::SetRoot({});
  std::string error;
  auto text = engine::Resources::LoadText("bikes.json");
  ASSERT_TRUE(text);
  auto catalog = BikeCatalog::Parse(*text, error);
  ASSERT_TRUE(catalog) << error;
  ASSERT_EQ(catalog->playerBikes.size(), 10u);
  ASSERT_EQ(catalog->rivals.size(), 5u);
  EXPECT_EQ(catalog->playerBikes[0].price, 0);  // owned from the start
  // Starts at 1 because each bike is compared with the one before it. Prices must rise strictly,
  // while neighbours may share a speed.
  for (std::size_t i = 1; i < 10; ++i) {
    EXPECT_GT(catalog->playerBikes[i].price, catalog->playerBikes[i - 1].price) << i;
    EXPECT_GE(catalog->playerBikes[i].speed, catalog->playerBikes[i - 1].speed) << i;
  }
  std::vector<std::string> strengths;
  for (auto& r : catalog->rivals) strengths.push_back(r.difficulty);
  EXPECT_NE(std::find(strengths.begin(), strengths.end(), "easy"), strengths.end());
  EXPECT_NE(std::find(strengths.begin(), strengths.end(), "extrahard"), strengths.end());
}

TEST(BikeCatalog, BrokenFilesAreRejectedWithTheProblemNamed) {
  auto good = nlohmann::json::parse(*engine::Resources::LoadText("bikes.json"));
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* message;
  };
  const Case cases[] = {
      {"/format", "bikes", "format is not"},
      {"/playerBikes", nlohmann::json::array(), "\"playerBikes\" must be a list with at least one bike"},
      {"/playerBikes/0/price", -5, "playerBikes[0].price must be a whole number"},
      {"/playerBikes/1/look/body", "red", "playerBikes[1].look.body must be a colour"},
      {"/playerBikes/2/chassisMass", 0, "playerBikes[2].chassisMass must lie in"},
      {"/playerBikes/3/centerOfMass", nlohmann::json::array({9, 0}), "centerOfMass lies outside the bike"},
      {"/rivals/0/difficulty", "insane", "rivals[0].difficulty \"insane\""},
      {"/rivals/1/name", "", "rivals[1] needs a name"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so one broken field cannot hide behind the error of an earlier
    // one.
    auto doc = good;
    doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
    std::string error;
    EXPECT_FALSE(BikeCatalog::Parse(doc.dump(), error)) << c.pointer;
    // A substring is enough, so the message may carry more text around the named problem.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.pointer << ": " << error;
  }
  std::string error;
  EXPECT_FALSE(BikeCatalog::Parse("{", error));
}

TEST(BikeCatalog, AMissingFileFallsBackToBuiltInBikes) {
  engine::Log::SetEcho(false);
  std::string dir = testing::TempDir() + "/no-bikes";
  // The directory exists but holds no bikes.json, so it is the file that is missing and not the
  // root.
  std::filesystem::create_directories(dir);
  engine::Resources::SetRoot(dir);
  BikeCatalog catalog = BikeCatalog::Load();
  engine::Resources::SetRoot({});
  engine::Log::SetEcho(true);
  EXPECT_EQ(catalog.playerBikes.size(), 1u);
  EXPECT_EQ(catalog.rivals.size(), 5u);
  EXPECT_EQ(catalog.rivals[0].name, "ruru");
}

// The catalogue is kept between loads, but a file that changes on disk is read again, whatever it became.
TEST(BikeCatalog, AFileChangedOnDiskIsReadAgain) {
  engine::Resources::SetRoot({});
  auto shipped = nlohmann::json::parse(*engine::Resources::LoadText("bikes.json"));
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "changing-bikes";
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, which puts the whole text on disk
  // before the next Load looks at it.
  auto write = [&](const std::string& text) { std::ofstream(dir / "bikes.json", std::ios::binary) << text; };
  engine::Log::SetEcho(false);
  engine::Resources::SetRoot(dir);
  write(shipped.dump());
  EXPECT_EQ(BikeCatalog::Load().playerBikes.size(), 10u);
  // Only a name changes, so the count of ten stays and a stale copy would show up as the old name.
  shipped["playerBikes"][0]["name"] = "Renamed Rookie";
  write(shipped.dump());
  EXPECT_EQ(BikeCatalog::Load().playerBikes.at(0).name, "Renamed Rookie");
  // A good catalogue was read just before; the broken text must replace it with the fallback and
  // not leave it standing.
  write("{");
  EXPECT_EQ(BikeCatalog::Load().playerBikes.size(), 1u);  // the built-in bikes
  std::filesystem::remove(dir / "bikes.json");
  EXPECT_EQ(BikeCatalog::Load().rivals.at(0).name, "ruru");
  engine::Resources::SetRoot({});
  engine::Log::SetEcho(true);
  // Back at the shipped root, the fallback from the removed file must not linger either.
  EXPECT_EQ(BikeCatalog::Load().playerBikes.size(), 10u);
}

}  // namespace
