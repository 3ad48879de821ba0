/*
 * Exercises a task queue that worker threads post to and one thread drains. The fixture gives each
 * of its tests a fresh queue and a log tap that collects exception lines, so a throwing task can
 * be checked through what Drain logs. The tests pin down the order of tasks, what Drain and
 * Pending count, and which tasks belong to the running drain. The last test uses the process-wide
 * queue and so clears it first.
 */
#include "platform/engine/MainThreadQueue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.hpp"

namespace engine {
namespace {

class MainThreadQueueTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The tap captures this, so TearDown has to remove it before the fixture's members are
    // destroyed.
    tap = Log::AddTap([this](LogType type, std::string_view message) {
      if (type == LogType::Exception) exceptions.emplace_back(message);
    });
  }
  void TearDown() override {
    Log::RemoveTap(tap);
    Log::SetEcho(true);
  }

  MainThreadQueue queue;
  std::vector<std::string> exceptions;
  Log::ListenerId tap = 0;
};

TEST_F(MainThreadQueueTest, PostsFromWorkersRunOnTheDrainingThreadInOrder) {
  constexpr int kThreads = 6;
  constexpr int kPerThread = 500;
  std::map<int, std::vector<int>> seen;  // touched by the draining thread only
  std::vector<std::thread::id> ranOn;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // t and i are copied because the task runs after both loops have ended.
        queue.Post([&, t, i] {
          seen[t].push_back(i);
          ranOn.push_back(std::this_thread::get_id());
        });
      }
    });
  }
  for (auto& worker : workers) worker.join();
  // The workers are joined and nothing has drained yet, so 6 * 500 = 3000 tasks are pending.
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(queue.Pending(), static_cast<std::size_t>(kThreads * kPerThread));

  EXPECT_EQ(queue.Drain(), static_cast<std::size_t>(kThreads * kPerThread));
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads));
  for (const auto& [thread, values] : seen) {
    ASSERT_EQ(values.size(), static_cast<std::size_t>(kPerThread));
    for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(values[static_cast<std::size_t>(i)], i);
  }
  for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(queue.Pending(), 0u);
  EXPECT_EQ(queue.Drain(), 0u);
}

TEST_F(MainThreadQueueTest, TasksPostedDuringDrainWaitForTheNextFrame) {
  std::vector<std::string> ran;
  queue.Post([&] {
    ran.push_back("first");
    queue.Post([&] { ran.push_back("posted by first"); });
  });
  queue.Post([&] { ran.push_back("second"); });
  // The nested post arrives during this drain but is not part of it: 2 tasks run now, 1 stays for
  // the next call.
  EXPECT_EQ(queue.Drain(), 2u);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(queue.Pending(), 1u);
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(ran.back(), "posted by first");
}

TEST_F(MainThreadQueueTest, ThrowingTaskIsLoggedAndTheOthersStillRun) {
  int ran = 0;
  queue.Post([&] { ++ran; });
  queue.Post([] { throw std::runtime_error("boom"); });
  queue.Post([&] { ++ran; });
  queue.Post([] { throw 42; });
  queue.Post([&] { ++ran; });
  // The count includes the two tasks that throw: 5 taken, 3 increments, 2 log lines.
  EXPECT_EQ(queue.Drain(), 5u);
  EXPECT_EQ(ran, 3);
  EXPECT_EQ(exceptions, (std::vector<std::string>{"MainThreadQueue: boom", "MainThreadQueue: unknown exception"}));
  EXPECT_EQ(queue.Pending(), 0u);
}

TEST_F(MainThreadQueueTest, EmptyTasksAreIgnoredAndClearDropsPending) {
  queue.Post(nullptr);
  queue.Post(MainThreadQueue::Task{});
  EXPECT_EQ(queue.Pending(), 0u);
  bool ran = false;
  queue.Post([&] { ran = true; });
  queue.Clear();
  EXPECT_EQ(queue.Drain(), 0u);
  EXPECT_FALSE(ran);
}

TEST_F(MainThreadQueueTest, WorkersPostingWhileTheMainThreadDrains) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2000;
  std::atomic<int> finished{0};
  // A plain int is enough, since the increments run on the draining thread and not on the workers.
  int executed = 0;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&] {
      for (int i = 0; i < kPerThread; ++i) queue.Post([&] { ++executed; });
      finished.fetch_add(1);
    });
  }
  while (finished.load() < kThreads) queue.Drain();
  for (auto& worker : workers) worker.join();
  // Posts can land after the loop's last Drain has taken its tasks, so one more is needed once the
  // workers have ended.
  queue.Drain();
  EXPECT_EQ(executed, kThreads * kPerThread);
}

TEST(MainThreadQueueMain, IsOneProcessWideQueue) {
  MainThreadQueue& main = MainThreadQueue::Main();
  EXPECT_EQ(&main, &MainThreadQueue::Main());
  main.Clear();
  bool ran = false;
  std::thread([&] { MainThreadQueue::Main().Post([&] { ran = true; }); }).join();
  EXPECT_EQ(main.Drain(), 1u);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace engine
