/*
 * Tests that Resources finds, lists and loads files under one root folder and refuses whatever
 * resolves outside it. Each test gets a fresh temporary tree holding an assets root, a sibling
 * folder outside it and symlinks leading both inward and outward. A log tap collects warnings,
 * which lets the tests tell an ordinary miss, which is silent, from a refusal, which is reported.
 * The root and the tap are static state, so SetUp installs them and TearDown puts them back.
 */
#include "platform/engine/Resources.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The callback captures this, so TearDown has to remove the tap before the fixture is
    // destroyed.
    tap = Log::AddTap([this](LogType type, std::string_view message) {
      if (type == LogType::Warning) warnings.emplace_back(message);
    });
    std::string pattern = (fs::path(testing::TempDir()) / "dirtline-resources-XXXXXX").string();
    // mkdtemp creates the folder and overwrites the X characters in place, so it needs a writable
    // buffer; base is taken from the result afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base = pattern;
    root = base / "assets";
    outside = base / "outside";
    fs::create_directories(root / "data");
    fs::create_directories(root / "levels");
    fs::create_directories(root / "pics" / "sub");
    fs::create_directories(outside);
    Write(root / "hello.txt", "hi there");
    // This pair shows that an exact name wins over the guess with a suffix added.
    Write(root / "both", "plain");
    Write(root / "both.txt", "with suffix");
    Write(root / "data" / "config.json", R"({"a":1})");
    Write(root / "levels" / "Level1.json", "{}");
    Write(root / "pics" / "b.png", "b");
    Write(root / "pics" / "a.PNG", "a");
    Write(root / "pics" / "c.jpg", "c");
    Write(root / "pics" / "notes.txt", "n");
    Write(root / "pics" / "sub" / "deep.png", "d");
    Write(outside / "secret.txt", "secret");
    Write(outside / "picture.png", "x");
    // The first three links lead out of the root by folder, by text file and by picture; the last
    // stays inside and must keep working.
    fs::create_directory_symlink(outside, root / "escape");
    fs::create_symlink(outside / "secret.txt", root / "secretlink.txt");
    fs::create_symlink(outside / "picture.png", root / "pics" / "d.png");
    fs::create_directory_symlink(root / "data", root / "inner");
    Resources::SetRoot(root);
    // Drops anything logged during setup, so tests count only their own warnings.
    warnings.clear();
  }
  void TearDown() override {
    Resources::SetRoot({});
    Log::RemoveTap(tap);
    Log::SetEcho(true);
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    std::error_code error;
    fs::remove_all(base, error);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next call reads it.
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  fs::path base, root, outside;
  std::vector<std::string> warnings;
  Log::ListenerId tap = 0;
};

TEST_F(ResourcesTest, LoadsTextByPathWithOrWithoutExtension) {
  EXPECT_EQ(Resources::LoadText("hello.txt"), "hi there");
  EXPECT_EQ(Resources::LoadText("hello"), "hi there");
  EXPECT_EQ(Resources::LoadText("data/config"), R"({"a":1})");
  EXPECT_EQ(Resources::LoadText("./data//config.json"), R"({"a":1})");
  EXPECT_EQ(Resources::LoadText("both"), "plain");
  EXPECT_EQ(Resources::LoadText("inner/config"), R"({"a":1})");
  // A missing file, a folder and an empty path are plain misses: no value, and no warning either.
  EXPECT_EQ(Resources::LoadText("missing"), std::nullopt);
  EXPECT_EQ(Resources::LoadText("data"), std::nullopt);
  EXPECT_EQ(Resources::LoadText(""), std::nullopt);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheRoot) {
  const std::vector<std::string> refused = {
      "../outside/secret.txt",
      "data/../../outside/secret.txt",
      "data/..",
      "..",
      "/etc/passwd",
      (root / "hello.txt").string(),
      "escape/secret.txt",
      "escape/secret",
      "escape",
      "secretlink.txt",
      std::string("hello.txt\0.png", 14),
  };
  for (const auto& path : refused) {
    SCOPED_TRACE(path);
    warnings.clear();
    EXPECT_EQ(Resources::LoadText(path), std::nullopt);
    EXPECT_FALSE(Resources::Exists(path));
    EXPECT_EQ(Resources::FullPath(path), std::nullopt);
    EXPECT_TRUE(Resources::ListFolder(path).empty());
    // One warning for each of the four calls, so LoadText must not warn a second time when it also
    // tries suffixes.
    EXPECT_EQ(warnings.size(), 4u);
    for (const auto& warning : warnings) EXPECT_EQ(warning.rfind("Resources refused ", 0), 0u) << warning;
  }
  // Only the ".txt" guess leads outside; the bare name is simply missing.
  warnings.clear();
  EXPECT_EQ(Resources::LoadText("secretlink"), std::nullopt);
  EXPECT_EQ(warnings, std::vector<std::string>{R"(Resources refused "secretlink.txt": outside the assets folder)"});
}

TEST_F(ResourcesTest, ListsPictureFoldersSortedAndConfined) {
  // Extensions match in either case and, as the next call shows, with or without the dot. The
  // listing does not descend, so pics/sub/deep.png is absent.
  EXPECT_EQ(Resources::ListFolder("pics", {".png"}), (std::vector<std::string>{"pics/a.PNG", "pics/b.png"}));
  EXPECT_EQ(Resources::ListFolder("pics/", {"PNG", "jpg"}),
            (std::vector<std::string>{"pics/a.PNG", "pics/b.png", "pics/c.jpg"}));
  ASSERT_EQ(warnings.size(), 2u);  // pics/d.png points outside, once per listing
  EXPECT_EQ(warnings[0], R"(Resources refused "pics/d.png": outside the assets folder)");
  warnings.clear();
  // No warning for d.png this time: a file the extension filter drops is not reported.
  EXPECT_EQ(Resources::ListFolder("pics", {".txt"}), (std::vector<std::string>{"pics/notes.txt"}));
  EXPECT_EQ(Resources::ListFolder("levels"), (std::vector<std::string>{"levels/Level1.json"}));
  // Results keep the folder name as requested, not the link's target, so they can be passed back
  // to LoadText.
  EXPECT_EQ(Resources::ListFolder("inner"), (std::vector<std::string>{"inner/config.json"}));
  EXPECT_TRUE(Resources::ListFolder("missing").empty());
  EXPECT_TRUE(Resources::ListFolder("hello.txt").empty());
  EXPECT_TRUE(warnings.empty());
}

TEST_F(ResourcesTest, ExistsAndFullPathStayUnderTheRoot) {
  EXPECT_TRUE(Resources::Exists("hello.txt"));
  EXPECT_TRUE(Resources::Exists("pics"));
  // Exists takes the name literally, without the suffix guess LoadText makes.
  EXPECT_FALSE(Resources::Exists("hello"));
  const auto full = Resources::FullPath("data/config.json");
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(*full, fs::canonical(root / "data" / "config.json"));
  // Both spellings resolve to the same real file because FullPath follows the inner link.
  EXPECT_EQ(Resources::FullPath("inner/config.json"), full);
}

TEST_F(ResourcesTest, RefusesTextOverTheSizeLimit) {
  const fs::path big = root / "big.txt";
  Write(big, "");
  // Resizing sets the length without writing the content out; this is one byte over the limit.
  fs::resize_file(big, Resources::maxTextSize + 1);
  EXPECT_EQ(Resources::LoadText("big"), std::nullopt);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("limit"), std::string::npos);

  // The limit is inclusive: a file of exactly this size still loads in full.
  fs::resize_file(big, Resources::maxTextSize);
  const auto text = Resources::LoadText("big.txt");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->size(), Resources::maxTextSize);
}

TEST_F(ResourcesTest, RootReachedThroughASymlinkStillConfines) {
  fs::create_directory_symlink(root, base / "rootlink");
  Resources::SetRoot(base / "rootlink");
  // The root is stored with its link resolved, and the checks below show that confinement holds
  // for it.
  EXPECT_EQ(Resources::Root(), fs::canonical(root));
  EXPECT_EQ(Resources::LoadText("hello"), "hi there");
  EXPECT_EQ(Resources::LoadText("escape/secret.txt"), std::nullopt);
  EXPECT_EQ(Resources::LoadText("../outside/secret.txt"), std::nullopt);
}

TEST_F(ResourcesTest, MissingRootIsReportedAndLoadsNothing) {
  Resources::SetRoot(base / "nowhere");
  // SetRoot itself reports the bad folder, before any load is tried.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("is not a folder"), std::string::npos);
  EXPECT_EQ(Resources::LoadText("hello"), std::nullopt);
}

TEST_F(ResourcesTest, DefaultRootFollowsTheEnvironment) {
  const char* old = std::getenv("DIRTLINE_ASSETS");
  // Copied into a string because the pointer from getenv may stop being valid once setenv changes
  // the variable.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("DIRTLINE_ASSETS", root.c_str(), 1);
  EXPECT_EQ(Resources::DefaultRoot(), root);
  // An empty root means the default one, which here comes from the variable just set.
  Resources::SetRoot({});
  EXPECT_EQ(Resources::LoadText("hello"), "hi there");
  unsetenv("DIRTLINE_ASSETS");
  // With the variable unset there is still some fallback folder.
  EXPECT_FALSE(Resources::DefaultRoot().empty());
  EXPECT_NE(Resources::DefaultRoot(), root);
  // Restored before TearDown, whose SetRoot({}) falls back to the default root again; a variable
  // that was unset at the start stays unset.
  if (saved) setenv("DIRTLINE_ASSETS", saved->c_str(), 1);
}

}  // namespace
}  // namespace engine
