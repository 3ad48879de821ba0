/*
 * Checks that analytics events and attribution reports reach a file of JSON lines and also stay
 * readable in memory. Each test points one of the two services at a path in the test's own folder,
 * sends entries through it, then reads the file back and compares it with what was sent. Both
 * services hold static state, so the fixture clears them on both sides of a test and resets their
 * output paths before it deletes the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/services/analytics/Analytics.hpp"
#include "platform/services/analytics/JsonLines.hpp"
#include "platform/services/attribution/Attribution.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The analytics and attribution files in a folder of the test's own.
class ReportLinesTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = fs::path(::testing::TempDir()) / ("report_lines_" + std::to_string(::getpid()));
    // Files are appended to, so lines left under the same path by an earlier run would upset the
    // line counts below.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Analytics::Clear();
    Attribution::Clear();
  }
  void TearDown() override {
    // Both paths are reset before the folder goes, so a later test does not inherit an output
    // inside a deleted folder.
    Analytics::SetOutputFile({});
    Attribution::SetOutputFile({});
    Analytics::Clear();
    Attribution::Clear();
    fs::remove_all(dir_);
    EngineFixture::TearDown();
  }
  static AdImpressionReport Report(std::string network, std::string unit, std::string placement, int adType,
                                   double revenue, std::string currency, std::string platform) {
    AdImpressionReport report;
    report.network = std::move(network);
    report.unit = std::move(unit);
    report.placement = std::move(placement);
    report.adType = adType;
    report.revenue = revenue;
    report.currency = std::move(currency);
    report.platform = std::move(platform);
    return report;
  }
  fs::path dir_;
};

TEST_F(ReportLinesTest, AnalyticsEventsAreWrittenOneALineAndReadBack) {
  std::string file = (dir_ / "analytics.jsonl").string();
  Analytics::SetOutputFile(file);
  Analytics::LogEvent("Start_btn_click");
  // The quotes inside the source name must survive escaping on the way out and parsing on the way
  // back. The value goes in as text and is expected back as the text 0.0042, not as a number.
  Analytics::LogEvent("ad_impression", {{"ad_platform", "Dirtline Mediation"},
                                        {"ad_source", "Network \"A\""},
                                        {"ad_unit_name", "unit-1"},
                                        {"ad_format", "INTER"},
                                        {"value", "0.0042"},
                                        {"currency", "USD"}});
  auto lines = JsonLinesFile::Read(file);
  // A fatal check, because the lines below index into the result and would read past its end if an
  // entry were missing.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "Start_btn_click");
  EXPECT_TRUE(lines[0]["parameters"].empty());
  EXPECT_TRUE(lines[0]["time"].is_number());
  EXPECT_EQ(lines[1]["name"], "ad_impression");
  EXPECT_EQ(lines[1]["parameters"].size(), 6u);
  EXPECT_EQ(lines[1]["parameters"]["ad_source"], "Network \"A\"");
  EXPECT_EQ(lines[1]["parameters"]["value"], "0.0042");
  EXPECT_EQ(Analytics::EventsNamed("ad_impression").size(), 1u) << "kept in memory as well";
}

TEST_F(ReportLinesTest, AFileThatCannotBeWrittenIsLoggedOnceAndEventsAreStillKept) {
  // A folder where the file should be: every append fails.
  fs::create_directories(dir_ / "analytics.jsonl");
  Analytics::SetOutputFile((dir_ / "analytics.jsonl").string());
  Analytics::LogEvent("one");
  Analytics::LogEvent("two");
  int warnings = 0;
  // Two events mean two failed appends, yet one warning may appear in the log lines the fixture
  // collects.
  for (auto& [type, line] : logLines_)
    if (line.find("Analytics: cannot append to") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(Analytics::Events().size(), 2u);
}

TEST_F(ReportLinesTest, AttributionReportsAreWrittenAndKept) {
  std::string file = (dir_ / "attribution.jsonl").string();
  Attribution::SetOutputFile(file);
  Attribution::ReportAdImpression(Report("Dirtline Test Ads", "unit-small", "", 5, 1.2, "USD", "Dirtline Mediation"));
  Attribution::ReportAdImpression(Report("N", "u", "Level", 3, 4, "USD", "Dirtline Mediation"));
  auto lines = JsonLinesFile::Read(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["network"], "Dirtline Test Ads");
  EXPECT_EQ(lines[0]["unit"], "unit-small");
  EXPECT_EQ(lines[0]["adType"], 5);
  EXPECT_DOUBLE_EQ(lines[0]["revenue"].get<double>(), 1.2);
  EXPECT_EQ(lines[0]["currency"], "USD");
  EXPECT_EQ(lines[0]["platform"], "Dirtline Mediation");
  EXPECT_EQ(lines[1]["placement"], "Level");
  ASSERT_EQ(Attribution::Reports().size(), 2u);
  EXPECT_EQ(Attribution::Reports()[1].adType, 3);

  // A damaged line (a crash halfway through a write) does not hide the others.
  { std::ofstream(file, std::ios::app) << "{\"network\": \"cut\n"; }
  // The cut piece ends in its own newline, so this report starts on a fresh line. The file then
  // holds four lines, of which three parse, and this one lands at index 2.
  Attribution::ReportAdImpression(Report("after", "u", "", 2, 8, "USD", "Dirtline Mediation"));
  lines = JsonLinesFile::Read(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2]["network"], "after");
}

}  // namespace
