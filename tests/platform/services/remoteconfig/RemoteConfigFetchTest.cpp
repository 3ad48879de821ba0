/*
 * Tests the remote configuration from download to typed reading, plus the dependency check and
 * crash reporting next to it. A fetch gets a JSON document from a loopback server and stores it as
 * fetched values; a separate activation makes them the ones the getters see. Answers arrive
 * through the main thread queue, so the helpers start an operation, check that nothing was called
 * back yet, then drain the queue. The services keep process-wide state, which is why set-up and
 * tear-down clear it. Cache age and throttling follow a clock the tests move by hand, so no test
 * sleeps through them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/engine/Log.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/services/http/HttpTestSupport.hpp"
#include "platform/services/http/RemoteHost.hpp"
#include "platform/services/remoteconfig/AnalyticsPlatform.hpp"
#include "platform/services/remoteconfig/CrashReporting.hpp"
#include "platform/services/remoteconfig/RemoteConfig.hpp"
#include "support/LoopbackServer.hpp"
#include "support/RunBinary.hpp"

using namespace engine;
using testsupport::HttpAnswer;

namespace {

// Four values, one number and one string among them; the tests count on that size.
// "resumeBtn_InterAd" is true here so that a broken document carrying false would be noticed if it
// leaked through.
constexpr const char* kGood = R"({"resumeBtn_InterAd": true, "Home_ad_dirt_qv": false, "force_ad_gameplay_bike": 45.9,
                                  "note": "hello"})";

// A document served on loopback that the test can change or break, and a wall clock it moves by hand.
class RemoteConfigFetchTest : public testsupport::HttpFixture {
 protected:
  void SetUp() override {
    HttpFixture::SetUp();
    // Comes before SetSource, because clearing also drops the source, as the test without a source
    // relies on.
    RemoteConfig::Clear();
    server_ = std::make_unique<testsupport::LoopbackServer>([this](const std::string&) {
      // The handler copies the answer under the same mutex Serve takes, so a test can swap it
      // while the server is answering.
      std::lock_guard lock(mutex_);
      return answer_;
    });
    Serve(HttpAnswer::Text(kGood));
    HttpOptions options;
    // Short enough that the hanging answers end in a timeout quickly. The byte limit below is what
    // the 5000-character document exceeds.
    options.timeoutSeconds = 1;
    options.maxBytes = 4096;
    RemoteConfig::SetSource(server_->Url("/remoteconfig.json"), options);
    // Reads now_ at each call, so moving that field is enough to age the cache or leave the
    // throttling window.
    RemoteConfig::SetClock([this] { return now_; });
  }
  void TearDown() override {
    RemoteConfig::Clear();
    HttpFixture::TearDown();
    // Released last, after the config and the HTTP fixture have been torn down, so the client side
    // is finished with before its server disappears.
    server_.reset();
  }

  void Serve(HttpAnswer answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }

  // Fetches and waits; the task's status.
  TaskStatus Fetch(double cacheAge = 0) {
    // Empty means no answer yet, which a plain status could not express.
    std::optional<TaskStatus> got;
    RemoteConfig::FetchAsync(cacheAge, [&got](TaskStatus status, const std::string&) { got = status; });
    EXPECT_FALSE(got) << "never inside the call";
    EXPECT_TRUE(testsupport::DrainUntil([&got] { return got.has_value(); }));
    // Canceled stands for an answer that never came; the tests expect Completed or Faulted, so the
    // comparison then fails as well.
    return got.value_or(TaskStatus::Canceled);
  }
  bool ActivateNow() {
    std::optional<bool> got;
    RemoteConfig::ActivateAsync([&got](bool activated) { got = activated; });
    EXPECT_FALSE(got) << "never inside the call";
    // One drain is enough, since activation needs no network: its answer is already queued.
    MainThreadQueue::Main().Drain();
    return got.value_or(false);
  }
  int Requests() const { return server_->Requests("/remoteconfig.json"); }

  std::mutex mutex_;
  HttpAnswer answer_;
  // Declared after mutex_ and answer_, which its handler uses, so it is also destroyed before
  // them.
  std::unique_ptr<testsupport::LoopbackServer> server_;
  // This is 2027-01-15 08:00:00 UTC, a fixed start that lets the throttling test expect an exact
  // text.
  ConfigInfo::Clock::time_point now_ = ConfigInfo::Clock::from_time_t(1'800'000'000);
};

TEST_F(RemoteConfigFetchTest, FetchedValuesCountOnlyOnceActivated) {
  EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::NoFetchYet);
  ASSERT_EQ(Fetch(), TaskStatus::Completed);
  EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(RemoteConfig::Info().fetchTime, now_);
  EXPECT_EQ(RemoteConfig::Fetched().size(), 4u);
  EXPECT_FALSE(RemoteConfig::GetBool("resumeBtn_InterAd")) << "fetched, not yet active";
  EXPECT_EQ(RemoteConfig::GetLong("force_ad_gameplay_bike"), 0);

  EXPECT_TRUE(ActivateNow());
  EXPECT_TRUE(RemoteConfig::GetBool("resumeBtn_InterAd"));
  EXPECT_FALSE(RemoteConfig::GetBool("Home_ad_dirt_qv"));
  EXPECT_DOUBLE_EQ(RemoteConfig::GetDouble("force_ad_gameplay_bike"), 45.9);
  // The fraction is cut off, not rounded: 45.9 gives 45.
  EXPECT_EQ(RemoteConfig::GetLong("force_ad_gameplay_bike"), 45);
  EXPECT_EQ(RemoteConfig::GetString("note"), "hello");
  EXPECT_FALSE(RemoteConfig::Has("Select_mode_ad_dirt_qv")) << "no defaults are registered";
  EXPECT_FALSE(ActivateNow()) << "nothing new to activate";

  Serve(HttpAnswer::Text(R"({"force_ad_gameplay_bike": 20})"));
  ASSERT_EQ(Fetch(), TaskStatus::Completed);
  EXPECT_TRUE(ActivateNow());
  EXPECT_EQ(RemoteConfig::GetLong("force_ad_gameplay_bike"), 20);
  EXPECT_FALSE(RemoteConfig::Has("resumeBtn_InterAd")) << "an activation replaces the earlier remote values";
}

TEST_F(RemoteConfigFetchTest, AFetchWithinTheCacheAgeAsksNoServer) {
  ASSERT_EQ(Fetch(), TaskStatus::Completed);
  EXPECT_EQ(Requests(), 1);
  now_ += std::chrono::minutes(30);
  // 30 minutes are 1800 seconds, below the 3600 allowed, so the fetch completes from what it
  // already has.
  EXPECT_EQ(Fetch(3600), TaskStatus::Completed);
  EXPECT_EQ(Requests(), 1) << "the last success is 30 minutes old, the cache an hour";
  EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Success);
  // Together 61 minutes, or 3660 seconds, since the last request to the server.
  now_ += std::chrono::minutes(31);
  EXPECT_EQ(Fetch(3600), TaskStatus::Completed);
  EXPECT_EQ(Requests(), 2) << "older than the cache age";
  EXPECT_EQ(Fetch(0), TaskStatus::Completed);
  EXPECT_EQ(Requests(), 3) << "a cache age of zero always asks";
  EXPECT_EQ(RemoteConfig::NetworkFetches(), 3);
}

TEST_F(RemoteConfigFetchTest, TooManyFetchesAMinuteAreThrottled) {
  RemoteConfig::SetFetchesPerMinute(3);
  const auto first = now_;
  // The fetches happen at 0, 10 and 20 seconds, and the clock stands at 30 when the fourth is
  // tried.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Fetch(), TaskStatus::Completed) << i;
    now_ += std::chrono::seconds(10);
  }
  EXPECT_EQ(Fetch(), TaskStatus::Faulted);
  ConfigInfo info = RemoteConfig::Info();
  EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
  // Counted from the oldest fetch in the window, not from the refused one: 08:00:00 plus a minute.
  EXPECT_EQ(info.throttledEndTime, first + std::chrono::minutes(1));
  EXPECT_EQ(info.ThrottledEndText(), "2027-01-15 08:01:00 UTC");
  EXPECT_EQ(Requests(), 3) << "a throttled fetch asks no server";

  // The fetch at 0 seconds has left the window, and those at 10 and 20 leave room for one more
  // under the limit of three.
  now_ = first + std::chrono::seconds(61);
  EXPECT_EQ(Fetch(), TaskStatus::Completed) << "the oldest fetch is more than a minute old";
  EXPECT_EQ(RemoteConfig::Info().lastFetchFailureReason, FetchFailureReason::None);
  EXPECT_EQ(Requests(), 4);
}

TEST_F(RemoteConfigFetchTest, AFailedFetchKeepsTheValuesAsTheyWere) {
  ASSERT_EQ(Fetch(), TaskStatus::Completed);
  ASSERT_TRUE(ActivateNow());
  // The clock stands still here, so the first fetch and the ten cases, eleven in all, fall within
  // one minute. With a lower limit some would fail as Throttled instead of Error.
  RemoteConfig::SetFetchesPerMinute(100);
  struct Case {
    const char* what;
    HttpAnswer answer;
  };
  // The cases cover bad syntax, a root that is no object, values that are neither text, number nor
  // boolean, and transport failures. One unusable value rejects the whole document.
  const Case cases[] = {
      {"not JSON", HttpAnswer::Text("<html>oops</html>")},
      {"cut off", HttpAnswer::Text(R"({"resumeBtn_InterAd": fal)")},
      {"an array", HttpAnswer::Text("[1, 2]")},
      {"a nested object", HttpAnswer::Text(R"({"resumeBtn_InterAd": {"on": false}})")},
      {"a list value", HttpAnswer::Text(R"({"resumeBtn_InterAd": [false]})")},
      {"a null value", HttpAnswer::Text(R"({"resumeBtn_InterAd": null})")},
      {"not found", HttpAnswer::NotFound()},
      {"truncated", HttpAnswer{200, R"({"resumeBtn_InterAd": false})", {}, HttpAnswer::Shape::CutShort}},
      {"oversized", HttpAnswer::Text("{\"x\": \"" + std::string(5000, 'x') + "\"}")},
      {"hanging", HttpAnswer{200, {}, {}, HttpAnswer::Shape::Hang}},
  };
  for (const Case& c : cases) {
    Serve(c.answer);
    EXPECT_EQ(Fetch(), TaskStatus::Faulted) << c.what;
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Failure) << c.what;
    EXPECT_EQ(RemoteConfig::Info().lastFetchFailureReason, FetchFailureReason::Error) << c.what;
    EXPECT_FALSE(ActivateNow()) << c.what << ": nothing new was fetched";
    EXPECT_TRUE(RemoteConfig::GetBool("resumeBtn_InterAd")) << c.what;
    // Still the four values of the first document: a failure does not empty the fetched set
    // either.
    EXPECT_EQ(RemoteConfig::Fetched().size(), 4u) << c.what;
  }
}

TEST_F(RemoteConfigFetchTest, AFetchUnderWayIsPendingAndSharedByLaterFetches) {
  // The hanging answer holds the first fetch open, so the second one is sure to start while it is
  // under way.
  Serve(HttpAnswer{200, {}, {}, HttpAnswer::Shape::Hang});
  int faulted = 0;
  RemoteConfig::FetchAsync(0, [&faulted](TaskStatus s, const std::string&) { faulted += s == TaskStatus::Faulted; });
  EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Pending);
  RemoteConfig::FetchAsync(0, [&faulted](TaskStatus s, const std::string&) { faulted += s == TaskStatus::Faulted; });
  // Both callbacks get the result of the one request when it times out, each adding one to the
  // count.
  EXPECT_TRUE(testsupport::DrainUntil([&faulted] { return faulted == 2; }));
  EXPECT_EQ(RemoteConfig::NetworkFetches(), 1);
  EXPECT_EQ(Requests(), 1);
}

TEST_F(RemoteConfigFetchTest, ClearingDropsAFetchUnderWay) {
  Serve(HttpAnswer{200, {}, {}, HttpAnswer::Shape::Hang});
  bool called = false;
  RemoteConfig::FetchAsync(0, [&called](TaskStatus, const std::string&) { called = true; });
  RemoteConfig::Clear();
  // Waits for the request to end, then drains once more, so a late answer would have had its
  // chance to run before the check that nothing was called.
  EXPECT_TRUE(testsupport::DrainUntil([] { return Http::Active() == 0; }));
  MainThreadQueue::Main().Drain();
  EXPECT_FALSE(called);
  EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::NoFetchYet);
}

TEST_F(RemoteConfigFetchTest, WithoutASourceTheRemoteHostsDocumentIsFetched) {
  const std::string dir = testsupport::MakeTempDir("remotecfg");
  testsupport::WriteFile(dir, "remoteconfig.json", R"({"spinWheel_close_InterAd": "true"})");
  // Drops the source from SetUp; the fetch then looks for remoteconfig.json under the configured
  // base, here a local folder.
  RemoteConfig::Clear();
  RemoteSettings settings;
  settings.base = "file://" + dir;
  RemoteHost::Configure(settings);
  ASSERT_EQ(Fetch(), TaskStatus::Completed);
  ASSERT_TRUE(ActivateNow());
  EXPECT_TRUE(RemoteConfig::GetBool("spinWheel_close_InterAd"));
  RemoteHost::Reset();
}

TEST(RemoteConfigValuesTest, TypedGettersConvertTextLikeTheService) {
  RemoteConfig::Clear();
  // Activates text values directly, with no fetch, so only the conversion in the getters is under
  // test.
  RemoteConfig::Activate({{"t1", "true"},
                          {"t2", "TRUE"},
                          {"t3", "1"},
                          {"t4", " yes "},
                          {"f1", "false"},
                          {"f2", "0"},
                          {"f3", ""},
                          {"f4", "maybe"},
                          {"n1", "45.9"},
                          {"n2", "1e3"},
                          {"n3", "-7"},
                          {"n4", "abc"},
                          {"n5", "nan"},
                          {"n6", "inf"},
                          {"n7", " 12 "},
                          {"n8", "12 laps"},
                          {"n9", "+3.5"}});
  // Letter case and surrounding spaces are ignored, and "1" and "yes" count as true. Unknown words
  // and absent keys are false, not errors.
  for (const char* key : {"t1", "t2", "t3", "t4"}) EXPECT_TRUE(RemoteConfig::GetBool(key)) << key;
  for (const char* key : {"f1", "f2", "f3", "f4", "absent"}) EXPECT_FALSE(RemoteConfig::GetBool(key)) << key;
  // Text is read as a floating number first and then cut: "1e3" gives 1000 and "+3.5" gives 3. A
  // leading number is enough, so "12 laps" is 12, while "nan", "inf" and plain words give 0.
  const std::pair<const char*, std::int64_t> longs[] = {{"n1", 45}, {"n2", 1000}, {"n3", -7}, {"n4", 0}, {"n5", 0},
                                                        {"n6", 0},  {"n7", 12},   {"n8", 12}, {"n9", 3}, {"absent", 0}};
  for (auto& [key, value] : longs) EXPECT_EQ(RemoteConfig::GetLong(key), value) << key;
  const std::pair<const char*, double> doubles[] = {{"n1", 45.9}, {"n2", 1000}, {"n3", -7}, {"n4", 0},   {"n5", 0},
                                                    {"n6", 0},    {"n7", 12},   {"n8", 12}, {"n9", 3.5}, {"f3", 0}};
  for (auto& [key, value] : doubles) EXPECT_DOUBLE_EQ(RemoteConfig::GetDouble(key), value) << key;
  RemoteConfig::Clear();
}

// Restores the process-wide services after each test, so that a simulated status or the fatal
// switch can't reach the next one. Log echo is off meanwhile, since a test raises exceptions on
// purpose.
class AnalyticsPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThreadQueue::Main().Clear();
    Log::SetEcho(false);
  }
  void TearDown() override {
    AnalyticsPlatform::SimulateStatus(std::nullopt);
    RemoteHost::Reset();
    CrashReporting::Reset();
    MainThreadQueue::Main().Clear();
    Log::SetEcho(true);
  }
  static std::optional<DependencyStatus> Check() {
    std::optional<DependencyStatus> got;
    AnalyticsPlatform::CheckAndFixDependenciesAsync([&got](DependencyStatus s) { got = s; });
    EXPECT_FALSE(got) << "never inside the call";
    MainThreadQueue::Main().Drain();
    return got;
  }
};

TEST_F(AnalyticsPlatformTest, TheDependencyCheckAnswersWhatItIsSetTo) {
  RemoteSettings settings;
  RemoteHost::Configure(settings);
  EXPECT_EQ(Check(), DependencyStatus::Available);
  settings.dependencyStatus = "UnavailableMissing";
  RemoteHost::Configure(settings);
  EXPECT_EQ(Check(), DependencyStatus::UnavailableMissing);
  settings.dependencyStatus = "sometimes";
  RemoteHost::Configure(settings);
  EXPECT_EQ(Check(), DependencyStatus::UnavailableOther) << "a name that is no status fails the check";
  // The simulated status wins over the configured one, which is still "sometimes" at this point.
  AnalyticsPlatform::SimulateStatus(DependencyStatus::UnavailableUpdating);
  EXPECT_EQ(Check(), DependencyStatus::UnavailableUpdating);
  EXPECT_STREQ(DependencyStatusName(DependencyStatus::UnavailableOther), "UnavailableOther");
}

TEST_F(AnalyticsPlatformTest, CrashReportingReportsEscapedExceptionsAsFatalOnlyWhenSwitchedOn) {
  std::vector<std::string> errors;
  const auto tap = Log::AddTap([&errors](LogType type, std::string_view line) {
    if (type == LogType::Error) errors.emplace_back(line);
  });
  Log::Exception(std::runtime_error("before"), "Update");
  EXPECT_TRUE(CrashReporting::FatalReports().empty());
  CrashReporting::SetReportUncaughtExceptionsAsFatal(true);
  EXPECT_TRUE(CrashReporting::ReportUncaughtExceptionsAsFatal());
  // The queue catches what a task throws and hands it to the log, where crash reporting picks it
  // up; the exception does not leave Drain.
  MainThreadQueue::Main().Post([] { throw std::runtime_error("bad answer"); });
  MainThreadQueue::Main().Drain();
  ASSERT_EQ(CrashReporting::FatalReports().size(), 1u);
  EXPECT_NE(CrashReporting::FatalReports()[0].find("bad answer"), std::string::npos);
  // Just the crash report is logged as an Error. The "before" exception reached the log too but
  // added no line of that type.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Crash report (fatal): "), std::string::npos);
  CrashReporting::SetReportUncaughtExceptionsAsFatal(false);
  Log::Exception(std::runtime_error("after"), "Update");
  EXPECT_EQ(CrashReporting::FatalReports().size(), 1u);
  // The tap writes to a local vector, so it has to go before that vector does.
  Log::RemoveTap(tap);
}

}  // namespace
