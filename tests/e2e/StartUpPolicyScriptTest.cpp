// The start-up scene through the real binary: it reads the remote files into the policy, asks for consent,
// gives the first run's welcome gift and opens the menu through the splash; a second start goes straight on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/ScriptRunTest.hpp"

using testsupport::ReadFile;

namespace {

// Starts the real program in the scene AdsInitialization and reads the policy back from the report
// filed under the run's name, so two runs in one test need different names.
class StartUpPolicyScript : public testsupport::ScriptRunTest {
 protected:
  // The scene arguments go in front of the caller's, which is why extra is taken by value and
  // changed here.
  testsupport::RunResult Run(const std::string& run, const std::string& script, std::vector<std::string> extra = {}) {
    extra.insert(extra.begin(), {"--scene", "AdsInitialization"});
    return RunScript(run, script, extra);
  }
  nlohmann::json Policy(const std::string& run) const { return Report(run)["policy"]; }
};

// The second run works with what the first one stored: the consent, the gift's coins and the
// session count, which goes from 0 to 1. The coins must still be 500, since 1000 would mean the
// gift was given twice.
TEST_F(StartUpPolicyScript, AFirstStartAsksGivesAndReadsTheShippedFilesAndASecondGoesStraightOn) {
  auto first = Run("first", R"(wait-active ConsentForm 3
press ConsentAccept
wait 4.5
expect-active WelcomeGiftPage
press claimBtnClick
wait-scene Splash 12
press okbtn
wait-active AppOpenClose 4
press AppOpenClose
press privacyOk
wait-scene MainMenu 5
expect-pref totalCoins 500
)");
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const nlohmann::json policy = Policy("first");
  EXPECT_EQ(policy["SessionCount"], 0);
  EXPECT_EQ(policy["RatingPopInLevels"], nlohmann::json::parse("[3, 8]"));
  EXPECT_EQ(policy["SharingPopInLevels"], nlohmann::json::parse("[5]"));
  EXPECT_EQ(policy["RateCoins"], 500);
  EXPECT_EQ(policy["AdInPages"], nlohmann::json::parse("[1, 0, 0, 4, 0, 6]"));
  EXPECT_EQ(policy["MgImgListIcons"], 2);
  EXPECT_EQ(policy["xml"]["common"]["state"], "read");
  EXPECT_EQ(policy["xml"]["category"]["state"], "read");
  EXPECT_EQ(policy["remoteSwitches"]["Home_ad_dirt_qv"], true);
  EXPECT_EQ(policy["remoteSwitches"]["pauseBtn_gamePlay_InterAd"], false);
  EXPECT_EQ(policy["GamePlayAdInterval"], 45);

  // Consent is remembered and the gift was given: the menu follows 4 + 8 s after the start.
  auto second = Run("second", R"(wait 1
expect-inactive ConsentForm
wait 4
expect-inactive WelcomeGiftPage
wait 6.5
expect-scene AdsInitialization
wait-scene Splash 2
wait-active AppOpenClose 4
press AppOpenClose
wait-scene MainMenu 6
expect-pref totalCoins 500
)");
  // The waits of the second script add up to 1 + 4 + 6.5 = 11.5 s with the start-up scene still
  // open, and the splash must follow within 2 s, which brackets the expected 12 s.
  ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
  EXPECT_EQ(Policy("second")["SessionCount"], 1);
}

TEST_F(StartUpPolicyScript, AnotherRemoteHostSetsThePolicyAndTheSwitches) {
  namespace fs = std::filesystem;
  // The files are edited in a copy under the test's own directory, so the source assets stay as
  // they are.
  const fs::path remote = fs::path(dir_) / "remote";
  fs::copy(DIRTLINE_SOURCE_ASSETS "/remote", remote, fs::copy_options::recursive);
  const fs::path common = remote / "ads2018" / "allcomman.xml";
  std::string xml = ReadFile(common.string());
  // 16 is the length of the text being replaced: ten letters, the equals sign and five characters
  // of quoted value. If the shipped file no longer held it, find would return npos and replace
  // would throw, ending the test here.
  xml.replace(xml.find("RateInLvls=\"3_8\""), 16, "RateInLvls=\"2_4\"");
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // program starts.
  std::ofstream(common) << xml;
  std::ofstream(remote / "remoteconfig.json") << R"({"Home_ad_dirt_qv": false, "force_ad_gameplay_bike": 20.7})";

  auto run = Run("other", "wait-active ConsentForm 3\npress ConsentAccept\nwait 3\n",
                 {"--remote-base", "file://" + remote.string() + "/"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const nlohmann::json policy = Policy("other");
  EXPECT_EQ(policy["RatingPopInLevels"], nlohmann::json::parse("[2, 4]"));
  EXPECT_EQ(policy["remoteSwitches"]["Home_ad_dirt_qv"], false);
  // 20.7 arrives as 20: the fraction is dropped, where rounding would give 21.
  EXPECT_EQ(policy["GamePlayAdInterval"], 20);
}

}  // namespace
