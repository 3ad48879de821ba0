/*
 * Checks where remote files are read from: the shipped folder, a configured base, an override, and
 * the base given to the binary on its command line. Resolve turns a reference into an address, and
 * the options that go with it name the folder file addresses must stay in, so the tests use both
 * together. RemoteHost keeps its settings for the whole process, so the fixture resets them after
 * each test. The shipped XML and pictures are fetched and read as well.
 */
#include <gtest/gtest.h>

#include "platform/engine/Resources.hpp"
#include "platform/services/http/HttpTestSupport.hpp"
#include "platform/services/http/RemoteHost.hpp"
#include "platform/services/xml/XmlDocument.hpp"
#include "support/RunBinary.hpp"

using namespace engine;

namespace {

class RemoteHostTest : public testsupport::HttpFixture {
 protected:
  void TearDown() override {
    RemoteHost::Reset();
    HttpFixture::TearDown();
  }
};

TEST_F(RemoteHostTest, TheShippedBaseIsTheAssetsRemoteFolder) {
  RemoteHost::Reset();
  const std::string base = RemoteHost::Base();
  // rfind with position 0 can match at the start alone, so this tests the prefix.
  EXPECT_EQ(base.rfind("file:///", 0), 0u) << base;
  // "/remote/" has 8 characters. The closing slash matters because references are joined straight
  // onto the base.
  EXPECT_EQ(base.substr(base.size() - 8), "/remote/") << base;
  EXPECT_EQ(RemoteHost::XmlOptions().fileRoot, (Resources::Root() / "remote/").lexically_normal());
  // 1,048,576 bytes for XML; pictures get twice that.
  EXPECT_EQ(RemoteHost::XmlOptions().maxBytes, 1u << 20);
  EXPECT_EQ(RemoteHost::ImageOptions().maxBytes, 2u << 20);

  // The shipped files are read as the game reads them: through the base, offline.
  const HttpResult common = testsupport::Fetch(RemoteHost::Resolve("ads2018/allcomman.xml"), RemoteHost::XmlOptions());
  ASSERT_TRUE(common.ok()) << common.error;
  const XmlDocument doc = XmlDocument::Parse(common.body);
  const XmlElement data = doc.Element("GameData");
  // Stops here if the root is missing, since the lookups that follow would then fail one by one
  // without naming the parse error.
  ASSERT_TRUE(data) << doc.error();
  // For these pairs the attribute has to be present, whatever its value. Some values are checked
  // separately further down.
  const char* rows[][2] = {{"PopUpLvls", "RateInLvls"},
                           {"PopUpLvls", "ShareInLvls"},
                           {"Coins", "RateCoins"},
                           {"Coins", "ShareCoins"},
                           {"DiscountPop", "Menu"},
                           {"DiscountPop", "UPLS"},
                           {"AdType", "RotationType"},
                           {"AdType", "RotationRewardType"},
                           {"Desc", "RateDesc"},
                           {"Desc", "ShareDesc"},
                           {"Addelay", "lcaddelay"},
                           {"Addelay", "lfaddelay"},
                           {"Addelay", "prelfdelay"},
                           {"Addelay", "upldelay"},
                           {"Addelay", "Addelay"},
                           {"shareLink", "urlFB"},
                           {"AdIn", "pages"}};
  for (auto& [element, attribute] : rows)
    EXPECT_TRUE(data.Child(element).HasAttribute(attribute)) << element << " " << attribute;
  EXPECT_EQ(data.Child("PopUpLvls").Attribute("RateInLvls"), "3_8");
  EXPECT_EQ(data.Child("PopUpLvls").Attribute("ShareInLvls"), "5");
  EXPECT_EQ(data.Child("Coins").Attribute("RateCoins"), "500");
  EXPECT_EQ(data.Child("AdIn").Attribute("pages"), "1_0_0_4_0_6");
  for (const char* icon : {"mgImgLink1", "mgImgLink2"}) {
    // The links are references as written in the file, so they go through Resolve before they are
    // fetched, and the pictures have to decode as well as exist.
    const auto link = data.Child("moregames").Attribute(icon);
    ASSERT_TRUE(link) << icon;
    const HttpImageResult image = testsupport::FetchImage(RemoteHost::Resolve(*link), RemoteHost::ImageOptions());
    EXPECT_TRUE(image.texture) << icon << ": " << image.http.error;
  }

  const HttpResult category = testsupport::Fetch(RemoteHost::Resolve("ads2018/Racing.xml"), RemoteHost::XmlOptions());
  const XmlDocument games = XmlDocument::Parse(category.body);
  // The fetch has no check of its own; a failed one leaves an empty body, which fails here, and
  // the message then carries both errors.
  ASSERT_TRUE(games.Element("games")) << category.error << games.error();
  for (const char* child : {"com.dirtline.bikeracing", "common"}) {
    EXPECT_TRUE(games.Root().Child(child).HasAttribute("MgLink")) << child;
    EXPECT_TRUE(games.Root().Child(child).HasAttribute("exitLink")) << child;
  }
}

TEST_F(RemoteHostTest, ReferencesResolveAgainstTheBaseAndNeverLeaveIt) {
  const std::string dir = testsupport::MakeTempDir("host");
  testsupport::WriteFile(dir, "outside.txt", "outside");
  std::filesystem::create_directories(dir + "/remote/icons");
  testsupport::WriteFile(dir + "/remote", "icons/a.png", "png");
  RemoteSettings settings;
  // Given without a closing slash on purpose. Base adds it, so "icons/a.png" lands below the
  // folder instead of being glued to its name.
  settings.base = "file://" + dir + "/remote";
  RemoteHost::Configure(settings);
  EXPECT_EQ(RemoteHost::Base(), "file://" + dir + "/remote/");
  EXPECT_EQ(RemoteHost::Resolve("icons/a.png"), "file://" + dir + "/remote/icons/a.png");
  // A full address is passed through as it is, and an empty reference stays empty instead of
  // turning into the base itself.
  EXPECT_EQ(RemoteHost::Resolve("https://cdn.example/a.png"), "https://cdn.example/a.png");
  EXPECT_EQ(RemoteHost::Resolve(""), "");
  EXPECT_EQ(testsupport::Fetch(RemoteHost::Resolve("icons/a.png"), RemoteHost::ImageOptions()).body, "png");
  // Resolve refuses none of these; the fetch does, by comparing the final path with the folder in
  // the options. The last one is a full file address and passes by the base altogether.
  const char* escapes[] = {"../outside.txt", "icons/../../outside.txt", "%2e%2e/outside.txt", "file:///etc/hostname"};
  for (const char* reference : escapes) {
    const HttpResult r = testsupport::Fetch(RemoteHost::Resolve(reference), RemoteHost::ImageOptions());
    EXPECT_EQ(r.status, HttpStatus::OutsideFolder) << reference << " -> " << RemoteHost::Resolve(reference);
  }

  // The override wins over the base configured above, and it too gets its closing slash.
  RemoteHost::SetBaseOverride("http://127.0.0.1:8080/cdn");
  EXPECT_EQ(RemoteHost::Resolve("ads2018/Racing.xml"), "http://127.0.0.1:8080/cdn/ads2018/Racing.xml");
  EXPECT_TRUE(RemoteHost::XmlOptions().fileRoot.empty()) << "a web host lets no file URL be read";
}

TEST_F(RemoteHostTest, BaseUrlsMustBeFileHttpOrHttpsFolders) {
  struct Case {
    const char* url;
    bool usable;
  };
  // An empty answer from CheckBaseUrl means usable. The scheme may be in capitals and the closing
  // slash may be missing. A query or fragment is refused because references are appended: a file
  // name added to "/?x=1" would become part of the query.
  const Case cases[] = {
      {"file:///srv/remote/", true},
      {"http://127.0.0.1:8080/", true},
      {"https://cdn.example/games", true},
      {"HTTPS://cdn.example/", true},
      {"ftp://cdn.example/", false},
      {"javascript:alert(1)", false},
      {"cdn.example/remote", false},
      {"", false},
      {"http://", false},
      {"http://cdn.example/?x=1", false},
      {"https://cdn.example/#top", false},
  };
  for (const Case& c : cases) EXPECT_EQ(RemoteHost::CheckBaseUrl(c.url).empty(), c.usable) << c.url;
}

TEST_F(RemoteHostTest, SettingsAreReadFromTheRemoteObject) {
  const RemoteSettingsRead read = ParseRemoteSettings(R"({"ads": {}, "remote": {
      "base": "https://cdn.example/dirtline/", "configUrl": "https://cfg.example/rc.json", "timeoutSeconds": 4,
      "maxXmlBytes": 5000, "caFile": "certs/ca.pem", "fetchesPerMinute": 2, "dependencyStatus": "UnavailableOther"}})");
  EXPECT_EQ(read.problem, "");
  EXPECT_EQ(read.settings.base, "https://cdn.example/dirtline/");
  EXPECT_EQ(read.settings.configUrl, "https://cfg.example/rc.json");
  EXPECT_EQ(read.settings.timeoutSeconds, 4);
  EXPECT_EQ(read.settings.maxXmlBytes, 5000u);
  EXPECT_EQ(read.settings.maxImageBytes, 2u << 20) << "what the object leaves out keeps its default";
  EXPECT_EQ(read.settings.fetchesPerMinute, 2);
  EXPECT_EQ(read.settings.dependencyStatus, "UnavailableOther");

  // Each bad value falls back to its default on its own: the base to "remote/", the timeout to 10,
  // the XML cap to 1,048,576.
  const RemoteSettingsRead bad = ParseRemoteSettings(
      R"({"remote": {"base": "ftp://x/", "timeoutSeconds": -1, "maxXmlBytes": "big", "caFile": 3}})");
  EXPECT_EQ(bad.settings.base, "remote/");
  EXPECT_EQ(bad.settings.timeoutSeconds, 10);
  EXPECT_EQ(bad.settings.maxXmlBytes, 1u << 20);
  // All four keys must be named, so reading cannot stop at the first bad one.
  for (const char* key : {"\"base\"", "\"timeoutSeconds\"", "\"maxXmlBytes\"", "\"caFile\""})
    EXPECT_NE(bad.problem.find(key), std::string::npos) << key << " in " << bad.problem;
  EXPECT_EQ(ParseRemoteSettings("not json").problem, "not a JSON object");
  EXPECT_EQ(ParseRemoteSettings("{}").problem, "no \"remote\" object");
}

// Starts the real binary as a process of its own, so it needs no fixture and leaves no state in
// this one.
TEST(RemoteBaseOptionTest, TheBinaryTakesOnlyFileHttpOrHttpsUrls) {
  struct Case {
    const char* url;
    bool accepted;
  };
  // Only the form of the address is judged. The last two are accepted although one names a folder
  // that does not exist.
  const Case cases[] = {{"ftp://127.0.0.1/remote/", false},
                        {"not a url", false},
                        {"http://", false},
                        {"http://127.0.0.1:9/remote/", true},
                        {"file:///nonexistent/remote/", true}};
  for (const Case& c : cases) {
    const std::string data = testsupport::MakeTempDir("remotebase");
    // The short run time lets an accepted start end by itself with exit code 0, so any other code
    // counts as a refusal.
    const auto run =
        testsupport::RunDirtline({"--headless", "--data-dir", data, "--seconds", "0.1", "--remote-base", c.url});
    EXPECT_EQ(run.exitCode == 0, c.accepted) << c.url << ": " << run.err;
    if (!c.accepted) {
      // A refusal has to name the option, so the user can see which argument was wrong.
      EXPECT_NE(run.err.find("--remote-base"), std::string::npos) << run.err;
    }
  }
}

}  // namespace
