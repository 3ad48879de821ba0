/*
 * Checks how rider names are loaded and parsed: first from the default asset root, then from
 * literal strings, then from files written to a temporary folder. The folder fixture points the
 * global resource root at that folder and collects warnings through a log tap, so its tests can
 * compare what Load returned with the warnings it raised. A file that is missing or holds no names
 * has to yield the built-in list, not an empty one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "scenes/RiderNames.hpp"
#include "support/RunBinary.hpp"

namespace {

using game::RiderNames;

TEST(RiderNamesTest, TheShippedFileHasSixtyDistinctTidyNames) {
  const std::vector<std::string> names = RiderNames::Load();
  EXPECT_GE(names.size(), 60u);
  // The set drops repeats, so equal sizes mean that no name occurs twice.
  const std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), names.size());
  for (const std::string& name : names) {
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 16u) << name;  // fits a lobby slot's label
    EXPECT_EQ(name.find_first_of("\t\r\n"), std::string::npos) << name;
    EXPECT_NE(name.front(), ' ');
    EXPECT_NE(name.back(), ' ');
  }
  EXPECT_EQ(names.front(), "MudSlinger");
}

TEST(RiderNamesTest, ParseKeepsFileOrderAndDropsBlanksSpacesAndLineEndings) {
  // The bytes EF BB BF are the UTF-8 byte order mark, which must not end up in the first name. The
  // space inside "Bo Li" stays, and a repeated name is kept twice.
  const struct {
    const char* text;
    std::vector<std::string> names;
  } cases[] = {
      {"", {}},
      {"\n\n  \r\n", {}},
      {"Ana\nBo", {"Ana", "Bo"}},
      {"Ana\r\nBo\r\n", {"Ana", "Bo"}},
      {"  Ana  \n\n\tBo Li \n", {"Ana", "Bo Li"}},
      {"\xEF\xBB\xBFZo\xC3\xAB\n", {"Zo\xC3\xAB"}},
      {"Ana\nAna\n", {"Ana", "Ana"}},
  };
  for (const auto& c : cases) EXPECT_EQ(RiderNames::Parse(c.text), c.names) << c.text;
}

class RiderNamesFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of this test's own: the fixture's tests may run at the same time in other processes.
    scratch_ = testsupport::MakeTempDir("rider-names");
    ASSERT_FALSE(scratch_.empty());
    root_ = scratch_ / "rider_names";
    std::filesystem::create_directories(root_);
    engine::Resources::SetRoot(root_);
    tap_ = engine::Log::AddTap([this](engine::LogType type, std::string_view line) {
      if (type == engine::LogType::Warning) warnings_.emplace_back(line);
    });
  }
  // The tap's lambda holds this fixture, so it has to go before the fixture does. The root is
  // global and is put back before its folder is deleted.
  void TearDown() override {
    engine::Log::RemoveTap(tap_);
    engine::Resources::SetRoot({});
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / name, std::ios::binary) << text;
  }

  std::filesystem::path scratch_, root_;
  engine::Log::ListenerId tap_ = 0;
  std::vector<std::string> warnings_;
};

TEST_F(RiderNamesFolderTest, AMissingFileWarnsAndFallsBackToTheBuiltInNames) {
  EXPECT_EQ(RiderNames::Load(), RiderNames::BuiltIn());
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("names.txt"), std::string::npos);
  EXPECT_GE(RiderNames::BuiltIn().size(), 5u);
}

TEST_F(RiderNamesFolderTest, AnEmptyFileWarnsAndFallsBackToo) {
  Write("names.txt", "\n  \n");
  EXPECT_EQ(RiderNames::Load(), RiderNames::BuiltIn());
  EXPECT_EQ(warnings_.size(), 1u);
}

TEST_F(RiderNamesFolderTest, AnotherPathIsReadAndNeverLeavesTheAssets) {
  Write("ainames.txt", "Rex\nMo\n");
  // The name is given without its extension and still finds ainames.txt.
  EXPECT_EQ(RiderNames::Load("ainames"), (std::vector<std::string>{"Rex", "Mo"}));
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(RiderNames::Load("../rider_names/ainames.txt"), RiderNames::BuiltIn());
  EXPECT_FALSE(warnings_.empty());
}

}  // namespace
