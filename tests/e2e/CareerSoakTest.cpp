// Soak: a quarter of an hour of autoplayed career in one process of the real binary, a dozen races one after
// another, each loading and tearing down the whole race scene. Each race record carries the process's
// resident memory as it was taken; once the first two races have filled the caches (pictures, parsed
// levels, the allocator's pools), no later race may have left more than a small margin behind.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunBinary.hpp"
#include "support/Sanitized.hpp"

namespace {

// Longer levels need a little more (their physics and scenery); a race scene that stays behind costs more.
constexpr long long kMarginKb = 3 * 1024;
constexpr std::size_t kWarmUpRaces = 2;

TEST(CareerSoak, RaceAfterRaceLeavesNoMemoryBehind) {
  if (testsupport::kSanitized) GTEST_SKIP() << "the sanitizers keep freed memory aside; the release build soaks";
  const std::string dir = testsupport::MakeTempDir("soak");
  const auto r =
      testsupport::RunDirtline({"--headless", "--data-dir", dir + "/data", "--scene", "InGame", "--level", "1",
                                "--racers", "2", "--autoplay", "--seconds", "900", "--report", dir + "/report.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json report = nlohmann::json::parse(testsupport::ReadFile(dir + "/report.json"));
  EXPECT_EQ(report["log"]["exception"], 0);

  std::vector<long long> resident;
  std::string shown;
  for (const auto& race : report["race"]["races"]) {
    if (!race["continued"].get<bool>()) continue;  // the race still under way when the run ended
    resident.push_back(race["residentKb"].get<long long>());
    shown += std::to_string(race["level"].get<int>()) + ": " + std::to_string(resident.back()) + " KB\n";
  }
  ASSERT_GE(resident.size(), 10u) << "the soak rode too few races\n" << shown;
  ASSERT_GT(resident.front(), 0) << "no resident memory figure";
  const long long settled = resident[kWarmUpRaces];
  for (std::size_t i = kWarmUpRaces + 1; i < resident.size(); ++i)
    EXPECT_LE(resident[i] - settled, kMarginKb) << "race " << i + 1 << " of\n" << shown;
}

}  // namespace
