// The daily reward and the lucky wheel through the real binary, on the clock --now sets: a claim and a spin
// on a fresh store once the rider page is done, then the next day's start offers day 2 and a free spin again.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/RunBinary.hpp"

using testsupport::ReadFile;
using testsupport::RunDirtline;
using testsupport::WriteFile;

namespace {

// Coins for each wheel slice, indexed by the slice number in the log; slice 1 pays nothing.
constexpr int kPrize[] = {1000, 0, 7500, 250, 10000, 200, 2500, 100, 5000, 50, 25000, 500};

class DailyRewardScript : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::MakeTempDir("daily"); }
  // Runs within one test share the data directory, so a later run carries on from the store the
  // earlier one saved. Each run overwrites the script file.
  testsupport::RunResult Run(const std::string& now, const std::string& script) {
    return RunDirtline({"--headless", "--ads-fill", "0", "--now", now, "--scene", "MainMenu", "--data-dir",
                        dir_ + "/data", "--script", WriteFile(dir_, "script.txt", script)});
  }
  // The slice the wheel stopped on, from the run's log.
  int Slice(const testsupport::RunResult& r) {
    std::smatch m;
    const std::string log = r.out + r.err;
    // A wheel that never stopped gives -1, which the callers must rule out before using it as an
    // index into kPrize.
    if (!std::regex_search(log, m, std::regex("Spin stopped on slice (\\d+)"))) return -1;
    return std::stoi(m[1]);
  }
  std::string dir_;
};

TEST_F(DailyRewardScript, ClaimAndSpinThenTheNextDayOffersDayTwoAndAFreeSpin) {
  auto first = Run("2027-01-02T10:00:00Z", R"(expect-scene MainMenu
frames 2
expect-active avatarSelectionPage
expect-inactive dailyreward
press Continue
wait 1
expect-active dailyreward
expect-text timeDues "You can Claim Now"
press onCalim
frames 1
expect-pref totalCoins 500
expect-pref RewardDay 1
press closedailyreward
frames 2
expect-active spinner
press OnSpinButtonClick
wait 20
expect-active congratspanel
expect-active watchtospin
expect-inactive OnSpinButtonClick
dump-prefs
)");
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const int slice = Slice(first);
  ASSERT_GE(slice, 0) << first.out;
  // The claim paid 500 and the spin adds its prize: slice 2 makes 500 + 7500 = 8000.
  EXPECT_NE(first.out.find("totalCoins int " + std::to_string(500 + kPrize[slice])), std::string::npos) << first.out;

  // Day 2 pays 1000 on top of the 500 and the first prize, hence 1500 plus that prize. This time
  // the wheel doesn't open by itself after the claim, so the script opens it.
  auto next = Run("2027-01-03T10:05:00Z", R"(expect-scene MainMenu
frames 2
expect-active dailyreward
press onCalim
frames 1
expect-pref RewardDay 2
expect-pref totalCoins )" + std::to_string(1500 + kPrize[slice]) +
                                              R"(
press closedailyreward
frames 2
expect-inactive spinner
press SpinOpen
frames 2
expect-active OnSpinButtonClick
expect-inactive watchtospin
press OnSpinButtonClick
wait 20
expect-active congratspanel
dump-prefs
)");
  ASSERT_EQ(next.exitCode, 0) << next.out << next.err;
  const int second = Slice(next);
  ASSERT_GE(second, 0) << next.out;
  // Both prizes count: slices 2 and 3 would make 1500 + 7500 + 250 = 9250.
  EXPECT_NE(next.out.find("totalCoins int " + std::to_string(1500 + kPrize[slice] + kPrize[second])), std::string::npos)
      << next.out;
}
// An unreadable time must end the run with an error code and a message; both output streams are
// searched for it.
TEST_F(DailyRewardScript, NowIsCheckedOnTheCommandLine) {
  auto r = RunDirtline({"--headless", "--now", "yesterday", "--seconds", "0"});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE((r.out + r.err).find("expected a date and time"), std::string::npos) << r.out << r.err;
}

}  // namespace
