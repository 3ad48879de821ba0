// The promotion pages through the real binary, from the start-up scene with the shipped promotion files
// (their levels moved so the career gets there soon): the menu ad once per run, the rating pop-up over the
// level-complete page of the rating level and the sharing pop-up over the next one, each answered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/ScriptRunTest.hpp"

using testsupport::ReadFile;
using testsupport::RunDirtline;
using testsupport::WriteFile;

namespace {

class PromoPagesScript : public testsupport::ScriptRunTest {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    ScriptRunTest::SetUp();
    remote_ = (fs::path(dir_) / "remote").string();
    fs::copy(DIRTLINE_SOURCE_ASSETS "/remote", remote_, fs::copy_options::recursive);
    const fs::path common = fs::path(remote_) / "ads2018" / "allcomman.xml";
    std::string xml = ReadFile(common.string());
    const std::string shipped = R"(RateInLvls="3_8" ShareInLvls="5")";
    xml.replace(xml.find(shipped), shipped.size(), R"(RateInLvls="2" ShareInLvls="3")");
    std::ofstream(common) << xml;
  }
  testsupport::RunResult Run(const std::string& script, std::vector<std::string> extra = {}) {
    extra.insert(extra.begin(), {"--scene", "AdsInitialization", "--remote-base", "file://" + remote_ + "/"});
    return RunScript("r", script, extra);
  }
  nlohmann::json Report() const { return ScriptRunTest::Report("r"); }
  std::string remote_;
};

// From the first start to the menu: consent, the welcome gift, the splash's privacy notice and acceptance.
constexpr const char* kToTheMenu = R"(wait-active ConsentForm 3
press ConsentAccept
wait 4.5
press claimBtnClick
wait-scene Splash 12
press okbtn
wait-active AppOpenClose 4
press AppOpenClose
press privacyOk
wait-scene MainMenu 6
)";

TEST_F(PromoPagesScript, TheMenuAdShowsOnceAndThePolicysPopUpsShowOverTheLevelsItNames) {
  auto r = Run(std::string(kToTheMenu) + R"(expect-inactive MenuAdPage
wait 1.2
expect-active MenuAdPage
wait 1.5
press MenuAdClose
expect-inactive MenuAdPage
set-pref levelUnlocked_twoPlayers int 2
press Play
wait 1.5
press CarSelect
wait 1
press TwoPlayers
wait 1
press SelectLevel2
wait-scene InGame 10
wait-active RatePage 200
expect-active raceCompletePage
expect-inactive RateClick
press Star5
expect-active RateClick
press RateClick
expect-inactive RatePage
expect-pref IsRated true
wait-active SharePage 200
expect-log promotion coins: 500
expect-active raceCompletePage
press ShareClick
expect-inactive SharePage
expect-active LinkCopied
expect-pref IsFBShared true
press LoadMainMenu
wait-scene MainMenu 20
wait 3
expect-inactive MenuAdPage
)",
               {"--autoplay"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(Report()["log"]["exception"], 0);
}

// The first run's rider page and daily reward (and the lucky spin after it) take the back key while they show:
// closed first.
TEST_F(PromoPagesScript, WithoutThePolicyBackOnTheMainMenuOpensAndClosesTheExitPopUp) {
  const std::string data = dir_ + "/menu";
  auto r = RunDirtline({"--headless", "--ads-fill", "0", "--data-dir", data, "--scene", "MainMenu", "--script",
                        WriteFile(dir_, "back.txt", R"(wait 2
press Continue
wait 1
set-pref spinner int 1
press DailyRewardClose
wait 1
expect-inactive ExitInNoNet
key Escape down
wait 0.1
key Escape up
wait 1
expect-active ExitInNoNet
key Escape down
wait 0.1
key Escape up
wait 0.5
expect-inactive ExitInNoNet
)")});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
}

}  // namespace
