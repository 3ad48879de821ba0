#pragma once
// Waiting for downloads in tests: the main-thread queue is drained until the answer is there (a few seconds
// at most, so a lost answer fails the test instead of hanging it).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "platform/engine/MainThreadQueue.hpp"
#include "platform/services/http/Http.hpp"

namespace testsupport {

inline bool DrainUntil(const std::function<bool()>& done, double patienceSeconds = 8) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(patienceSeconds);
  for (;;) {
    engine::MainThreadQueue::Main().Drain();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

inline engine::HttpResult Fetch(const std::string& url, const engine::HttpOptions& options) {
  std::optional<engine::HttpResult> got;
  engine::Http::Get(url, options, [&got](engine::HttpResult r) { got = std::move(r); });
  EXPECT_TRUE(DrainUntil([&got] { return got.has_value(); })) << "no answer for " << url;
  return got.value_or(engine::HttpResult{});
}

inline engine::HttpImageResult FetchImage(const std::string& url, const engine::HttpOptions& options) {
  std::optional<engine::HttpImageResult> got;
  engine::Http::GetImage(url, options, [&got](engine::HttpImageResult r) { got = std::move(r); });
  EXPECT_TRUE(DrainUntil([&got] { return got.has_value(); })) << "no answer for " << url;
  return got.value_or(engine::HttpImageResult{});
}

// Leaves no worker and no stale answer behind for the next test.
class HttpFixture : public ::testing::Test {
 protected:
  void SetUp() override { engine::MainThreadQueue::Main().Clear(); }
  void TearDown() override {
    engine::Http::Shutdown();
    engine::MainThreadQueue::Main().Clear();
  }
};

}  // namespace testsupport
