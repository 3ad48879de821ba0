// The race's watch buttons through the real binary: the snow offer, the bike offer and the doubled reward
// each show a test ad, and only an ad watched to its end pays.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/RunBinary.hpp"

using testsupport::ReadFile;
using testsupport::RunDirtline;
using testsupport::WriteFile;

namespace {

class RewardedAdScript : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::MakeTempDir("rewarded"); }
  testsupport::RunResult Run(std::vector<std::string> args, const std::string& script, const std::string& run = "r") {
    std::vector<std::string> all{"--headless",
                                 "--data-dir",
                                 dir_ + "/data",
                                 "--script",
                                 WriteFile(dir_, run + ".txt", script),
                                 "--report",
                                 dir_ + "/" + run + ".json"};
    all.insert(all.end(), args.begin(), args.end());
    return RunDirtline(all);
  }
  nlohmann::json Report(const std::string& run = "r") const {
    return nlohmann::json::parse(ReadFile(dir_ + "/" + run + ".json"));
  }
  std::string dir_;
};

// The rewarded unit has loaded 2.5 s after the start; the ad follows its 5-second break and runs 15 s.
TEST_F(RewardedAdScript, TheSnowOfferWatchedToTheEndOpensTheSnowLevel) {
  auto r = Run({"--scene", "InGame", "--level", "3", "--ads-fill", "1"}, R"(wait-active snowPanel 5
wait 2.5
press RewardedAdForSnowLevel
wait-active RewardAdBreak 1
wait-active TestAd 6
expect-active snowPanel
wait 15.3
press AdClose
wait 1
expect-inactive TestAd
expect-inactive snowPanel
expect-log levelIndex=2
expect-active snowTheme
expect-active snowParticleEffect
wait 8
)");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(Report()["race"]["started"], true);
}

TEST_F(RewardedAdScript, TheSnowOfferClosedEarlyGivesNothingAndTheRideGoesOnWithoutIt) {
  struct Case {
    const char* what;
    const char* fill;
    const char* watch;  // what happens after the watch press
  };
  const Case cases[] = {
      {"skipped", "1", R"(wait-active TestAd 6
wait 6
press AdClose
wait 1
expect-inactive TestAd
)"},
      {"no ad to show", "0", R"(wait 0.5
expect-active NoVideo
wait 6
expect-inactive TestAd
)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = Run({"--scene", "InGame", "--level", "3", "--ads-fill", c.fill}, std::string(R"(wait-active snowPanel 5
wait 2.5
press RewardedAdForSnowLevel
)") + c.watch + R"(expect-active snowPanel
press AfterSnowLevelCheck
wait 1
expect-inactive snowPanel
expect-log levelIndex=3
expect-inactive snowParticleEffect
)",
                 c.what[0] == 's' ? "skipped" : "nofill");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  }
}

TEST_F(RewardedAdScript, TheBikeOfferWatchedGivesTheBikeAndTheGarageSelectsIt) {
  auto r =
      Run({"--scene", "InGame", "--level", "1", "--autoplay", "--ads-fill", "1"}, R"(wait-active bikeRewardPanel 120
press WatchAdBike
wait-active RewardAdBreak 1
wait 5.2
expect-active TestAd
wait 16.5
expect-inactive TestAd
expect-pref vehiclePurchased 1100000000
quit
)");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

  auto garage = Run({"--ads-fill", "0", "--scene", "MainMenu"}, R"(expect-scene MainMenu
press Play
wait 1.5
expect-active CarSelect
press NextCar
wait 1
expect-active CarSelect
expect-inactive CarBuy
)",
                    "garage");
  ASSERT_EQ(garage.exitCode, 0) << garage.out << garage.err;
}

TEST_F(RewardedAdScript, TheDoubleRewardPaysTheRaceRewardOnceMore) {
  // The same race twice from the same seed: once taking the reward as it is, once doubled.
  const std::vector<std::string> race{"--scene", "InGame", "--level",    "2", "--autoplay",
                                      "--seed",  "5",      "--ads-fill", "1"};
  auto plain = Run(race, R"(wait-active levelRewardTxt 120
wait 1
quit
)",
                   "plain");
  ASSERT_EQ(plain.exitCode, 0) << plain.out << plain.err;
  const nlohmann::json taken = Report("plain")["race"]["races"][0]["coins"];
  const int paid = taken["paid"];
  const int reward = taken["picked"];  // what the page showed and granted
  ASSERT_GT(reward, 0);

  dir_ = testsupport::MakeTempDir("rewarded");
  // The page's own interstitial may still be up while the reward video's break runs. The bot closes each ad
  // as a player would: the reward video once it has run to its end.
  auto doubled = Run(race, R"(wait-active levelRewardTxt 120
press Two_x
wait-active RewardAdBreak 1
wait 5.2
expect-active TestAd
wait 16.5
expect-inactive TestAd
quit
)",
                     "doubled");
  ASSERT_EQ(doubled.exitCode, 0) << doubled.out << doubled.err;
  EXPECT_EQ(Report("doubled")["race"]["races"][0]["coins"]["paid"], paid + reward);
}

}  // namespace
