/*
 * Drives the remote configuration start-up from dependency check through fetch to activation, and
 * checks that the interval reaches TimerClass and the switches reach RemoteConfig. The document
 * comes from a temporary folder or a loopback server. Downloads finish in real time on worker
 * threads while their results are seen as frames run, so tests step the engine until an expected
 * log line appears. RemoteConfig, RemoteHost and the main thread queue are shared by the whole
 * process, which is why the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "ads/RemoteConfigInitializer.hpp"
#include "ads/TimerClass.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/services/http/Http.hpp"
#include "platform/services/http/RemoteHost.hpp"
#include "platform/services/remoteconfig/CrashReporting.hpp"
#include "support/EngineFixture.hpp"
#include "support/LoopbackServer.hpp"
#include "support/RunBinary.hpp"

using namespace engine;
using game::RemoteConfigInitializer;
using game::TimerClass;

namespace {

// The start-up objects on an engine, with the remote host in a folder of the test's own.
class RemoteConfigInitializerTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    MainThreadQueue::Main().Clear();
    RemoteConfig::Clear();
    dir_ = testsupport::MakeTempDir("remote");
    // The fraction tells cutting from rounding: 45.9 has to arrive as 45, not 46.
    Document(R"({"resumeBtn_InterAd": true, "force_ad_gameplay_bike": 45.9})");
    settings_.base = "file://" + dir_;
    // One second keeps the test with a silent server well inside the eight seconds that
    // RunUntilLogged waits.
    settings_.timeoutSeconds = 1;
    RemoteHost::Configure(settings_);
    engine_->RegisterScene("Next", [](Scene&) {});
  }
  void TearDown() override {
    EngineFixture::TearDown();  // joins the download workers
    // Cleared after the workers are joined; the other way round, a download finishing late could
    // leave a callback for the next test.
    MainThreadQueue::Main().Clear();
    RemoteConfig::Clear();
    RemoteHost::Reset();
    AnalyticsPlatform::SimulateStatus(std::nullopt);
    CrashReporting::Reset();
  }

  void Document(const std::string& json) { testsupport::WriteFile(dir_, "remoteconfig.json", json); }

  // The reference is valid while the object lives. A second timer removes its own object, so its
  // reference must not be used after the next frame.
  TimerClass& AddTimer(const char* name = "TimerClass") {
    return *scene().CreateObject(name).AddComponent<TimerClass>();
  }
  RemoteConfigInitializer& AddInitializer() {
    return *scene().CreateObject("RemoteConfigInitializer").AddComponent<RemoteConfigInitializer>();
  }

  // Runs frames until the line is logged (a few seconds of real time at most, for the download).
  bool RunUntilLogged(std::string_view line) {
    // The limit is in real time because the download doesn't follow the engine's clock. The short
    // sleep gives the worker a chance to run, and a missing line ends in false instead of an
    // endless loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!Logged(line)) {
      if (std::chrono::steady_clock::now() > until) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (auto& [type, line] : logLines_) out.push_back(line);
    return out;
  }

  std::string dir_;
  RemoteSettings settings_;
};

TEST_F(RemoteConfigInitializerTest, AFetchedIntervalIsCutToWholeSecondsIntoTheTimer) {
  TimerClass& timer = AddTimer();
  RemoteConfigInitializer& init = AddInitializer();
  EXPECT_EQ(RemoteConfigInitializer::instance.get(), &init);
  // 30 is the timer's own value, still in place because no frame has run yet.
  EXPECT_EQ(timer.GamePlayAdInterval, 30);
  ASSERT_TRUE(RunUntilLogged("Fetch completed successfully!"));
  Step(2);  // the activation answers on a later frame
  EXPECT_EQ(init.dependencyStatus, DependencyStatus::Available);
  EXPECT_EQ(timer.GamePlayAdInterval, 45);
  EXPECT_TRUE(RemoteConfig::GetBool("resumeBtn_InterAd"));
  EXPECT_TRUE(CrashReporting::ReportUncaughtExceptionsAsFatal());
  const auto lines = Lines();
  const auto fetching = std::find(lines.begin(), lines.end(), "Fetching data...");
  ASSERT_NE(fetching, lines.end());
  // The search starts at the fetching line, so it also proves the order of the two lines.
  EXPECT_NE(std::find(fetching, lines.end(), "Fetch completed successfully!"), lines.end());
  EXPECT_FALSE(Logged("Fetch failed"));

  SceneManager::LoadScene("Next");
  Step(2);
  EXPECT_TRUE(RemoteConfigInitializer::instance) << "kept across scene loads";
  EXPECT_TRUE(TimerClass::Instance);
  EXPECT_EQ(RemoteConfig::NetworkFetches(), 1) << "once per app start";
}

TEST_F(RemoteConfigInitializerTest, EachFailureEndsTheStartUpWithItsLine) {
  struct Case {
    const char* what;
    std::optional<DependencyStatus> dependencies;
    const char* document;  // null: none
    bool throttled;
    std::vector<const char*> lines;
  };
  const Case cases[] = {
      {"dependencies missing",
       DependencyStatus::UnavailableOther,
       "{}",
       false,
       {"Could not resolve all analytics platform dependencies: UnavailableOther"}},
      {"a broken document",
       std::nullopt,
       "{\"force_ad_gameplay_bike\": ",
       false,
       {"Fetching data...", "Fetch encountered an error.", "Fetch failed for unknown reason"}},
      {"no document",
       std::nullopt,
       nullptr,
       false,
       {"Fetching data...", "Fetch encountered an error.", "Fetch failed for unknown reason"}},
      {"throttled",
       std::nullopt,
       R"({"force_ad_gameplay_bike": 10})",
       true,
       {"Fetching data...", "Fetch encountered an error.", "Fetch throttled until 20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoteConfig::Clear();
    logLines_.clear();
    // Without this the case with no document would find the broken one written by the case before
    // it.
    std::filesystem::remove(dir_ + "/remoteconfig.json");
    if (c.document) Document(c.document);
    // An empty value lifts the status simulated by the first case, so the later cases get as far
    // as the fetch.
    AnalyticsPlatform::SimulateStatus(c.dependencies);
    if (c.throttled) {
      // With one fetch allowed per minute, the direct call below uses it up and the initializer's
      // own fetch is the one refused.
      RemoteConfig::SetFetchesPerMinute(1);
      bool used = false;  // the minute's one fetch
      RemoteConfig::FetchAsync(0, [&used](TaskStatus, const std::string&) { used = true; });
      for (int i = 0; !used && i < 4000; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      ASSERT_TRUE(used);
    }
    // Timers from earlier cases are still in the scene. If Instance kept pointing at one, the new
    // timer would count as a later holder and remove itself.
    TimerClass::Instance = nullptr;
    TimerClass& timer = AddTimer();
    AddInitializer();
    // The last line of the case is awaited, so the lines before it must be in the log by then.
    ASSERT_TRUE(RunUntilLogged(c.lines.back()));
    Step(2);
    for (const char* line : c.lines) EXPECT_TRUE(Logged(line)) << line;
    // In the throttled case a document with 10 was on offer to the direct fetch, so 30 shows that
    // a refused start-up fetch hands nothing to the timer.
    EXPECT_EQ(timer.GamePlayAdInterval, 30);
    EXPECT_FALSE(RemoteConfig::GetBool("resumeBtn_InterAd"));
    EXPECT_FALSE(Logged("Fetch completed successfully!"));
    if (c.dependencies) {
      EXPECT_FALSE(Logged("Fetching data..."));
      EXPECT_EQ(RemoteConfig::NetworkFetches(), 0);
      EXPECT_EQ(RemoteConfigInitializer::instance->dependencyStatus, *c.dependencies);
    }
  }
}

TEST_F(RemoteConfigInitializerTest, AServerThatNeverAnswersIsGivenUpAtItsTimeOut) {
  testsupport::LoopbackServer server([](const std::string&) {
    return testsupport::HttpAnswer{200, {}, {}, testsupport::HttpAnswer::Shape::Hang};
  });
  // Replaces the folder address from SetUp, while the one second limit configured there still ends
  // the request.
  RemoteHost::SetBaseOverride(server.Url("/"));
  TimerClass& timer = AddTimer();
  AddInitializer();
  ASSERT_TRUE(RunUntilLogged("Fetch failed for unknown reason"));
  EXPECT_TRUE(Logged("Fetch encountered an error."));
  // A single request shows that a time-out is not followed by another try.
  EXPECT_EQ(server.Requests("/remoteconfig.json"), 1);
  EXPECT_EQ(timer.GamePlayAdInterval, 30);
  EXPECT_FALSE(RemoteConfig::GetBool("resumeBtn_InterAd"));
}

TEST_F(RemoteConfigInitializerTest, PendingAndCancelledFetchesAreNamed) {
  testsupport::LoopbackServer server([](const std::string&) {
    return testsupport::HttpAnswer{200, {}, {}, testsupport::HttpAnswer::Shape::Hang};
  });
  RemoteConfig::SetSource(server.Url("/remoteconfig.json"), RemoteHost::ConfigOptions());
  RemoteConfigInitializer& init = AddInitializer();
  RemoteConfig::FetchAsync(0, nullptr);
  // Called directly, with no frame run since the fetch began. The argument gives the cancelled
  // line, while the fetch still hanging on the server gives the pending one.
  init.FetchComplete(TaskStatus::Canceled);
  EXPECT_TRUE(Logged("Fetch canceled."));
  EXPECT_TRUE(Logged("Latest Fetch call still pending."));
  // The server is a local and is destroyed before TearDown runs, so the hanging request has to be
  // ended here.
  Http::Shutdown();
}

TEST_F(RemoteConfigInitializerTest, ADocumentWithoutTheIntervalOrWithoutATimerLeavesItAlone) {
  // The interval is present but there is no timer to take it, and that must not stop the switches
  // from arriving.
  Document(R"({"resumeBtn_InterAd": true, "force_ad_gameplay_bike": 1e30})");
  AddInitializer();
  ASSERT_TRUE(RunUntilLogged("Fetch completed successfully!"));
  Step(2);
  EXPECT_TRUE(RemoteConfig::GetBool("resumeBtn_InterAd")) << "no timer: the switches still arrive";

  RemoteConfig::Clear();
  logLines_.clear();
  Document(R"({"resumeBtn_InterAd": true})");
  TimerClass& timer = AddTimer();
  // 25 differs from the usual 30, so the check below would notice a missing key being written as
  // zero or as a default.
  timer.GamePlayAdInterval = 25;  // the holder's scene value
  AddInitializer();
  ASSERT_TRUE(RunUntilLogged("Fetch completed successfully!"));
  Step(2);
  EXPECT_EQ(timer.GamePlayAdInterval, 25);

  RemoteConfig::Clear();
  logLines_.clear();
  Document(R"({"force_ad_gameplay_bike": 1e30})");
  AddInitializer();
  ASSERT_TRUE(RunUntilLogged("Fetch completed successfully!"));
  Step(2);
  // Converting 1e30 straight to int is undefined in C++, so the value has to be limited first; the
  // result is 2147483647. The timer is still the one that held 25.
  EXPECT_EQ(timer.GamePlayAdInterval, std::numeric_limits<int>::max()) << "a value past int stays an int";
}

TEST_F(RemoteConfigInitializerTest, OnlyTheFirstTimerHolderLives) {
  TimerClass& first = AddTimer("first");
  first.GamePlayAdInterval = 40;
  TimerClass& second = AddTimer("second");
  // A Ref can be tested after its object is gone, which the plain reference can't, so it is taken
  // before the frame that removes the object.
  Ref<GameObject> secondObject(second.gameObject());
  Step(1);
  EXPECT_EQ(TimerClass::Instance.get(), &first);
  EXPECT_FALSE(secondObject) << "the later holder removes its own object";
  SceneManager::LoadScene("Next");
  Step(2);
  ASSERT_TRUE(TimerClass::Instance);
  EXPECT_EQ(TimerClass::Instance->GamePlayAdInterval, 40);
}

// The shipped remote folder served over HTTP on loopback: both XML files, an icon and the switches.
TEST_F(RemoteConfigInitializerTest, TheShippedRemoteFolderServedOverHttpConfiguresTheGame) {
  testsupport::LoopbackServer server(testsupport::LoopbackServer::ServeFolder(DIRTLINE_SOURCE_ASSETS "/remote"));
  // Default settings drop the folder and the short time-out from SetUp before the server's address
  // is put in.
  RemoteHost::Configure(RemoteSettings{});
  RemoteHost::SetBaseOverride(server.Url("/"));
  TimerClass& timer = AddTimer();
  AddInitializer();
  ASSERT_TRUE(RunUntilLogged("Fetch completed successfully!"));
  Step(2);
  EXPECT_EQ(timer.GamePlayAdInterval, 45);
  EXPECT_TRUE(RemoteConfig::GetBool("Select_mode_ad_dirt_qv"));
  EXPECT_EQ(server.Requests("/remoteconfig.json"), 1);

  // Both requests are under way together and their callbacks fill these locals, so the loop below
  // keeps running frames until both have answered or eight seconds have passed.
  std::optional<HttpResult> common, category;
  Http::Get(RemoteHost::Resolve("ads2018/allcomman.xml"), RemoteHost::XmlOptions(),
            [&common](HttpResult r) { common = std::move(r); });
  Http::Get(RemoteHost::Resolve("ads2018/Racing.xml"), RemoteHost::XmlOptions(),
            [&category](HttpResult r) { category = std::move(r); });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  while ((!common || !category) && std::chrono::steady_clock::now() < until) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The message looks into the result when there is one, so a request that never answered is
  // reported without reading an empty optional.
  ASSERT_TRUE(common && common->ok()) << (common ? common->error : "no answer");
  ASSERT_TRUE(category && category->ok()) << (category ? category->error : "no answer");
  EXPECT_NE(common->body.find("RateInLvls=\"3_8\""), std::string::npos);
  EXPECT_NE(category->body.find("<common "), std::string::npos);
  // This compares the address alone; the icon itself is not requested.
  EXPECT_EQ(RemoteHost::Resolve("icons/trail_kings.png"), server.Url("/icons/trail_kings.png"));
}

}  // namespace
