#pragma once
// Work handed from worker threads to the main thread. Any thread may Post; the main thread runs
// everything posted so far with Drain at the start of each frame.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  using Task = std::function<void()>;

  MainThreadQueue() = default;
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  // Empty tasks are ignored.
  void Post(Task task);
  // Runs the tasks posted before the call, in posting order; tasks they post wait for the next Drain.
  // A task that throws is logged and the rest still run. Returns how many tasks ran.
  std::size_t Drain();
  std::size_t Pending() const;
  void Clear();

  // The process-wide queue the engine drains every frame.
  static MainThreadQueue& Main();

 private:
  mutable std::mutex mutex;
  std::vector<Task> tasks;
};

}  // namespace engine
