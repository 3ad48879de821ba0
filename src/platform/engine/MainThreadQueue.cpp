/*
 * Collects tasks under a mutex and runs them in batches: Drain swaps the whole list out, so the
 * lock is held only briefly.
 */
#include "platform/engine/MainThreadQueue.hpp"

#include <stdexcept>
#include <utility>

#include "platform/engine/Log.hpp"

namespace engine {

void MainThreadQueue::Post(Task task) {
  if (!task) return;
  std::lock_guard lock(mutex);
  tasks.push_back(std::move(task));
}

std::size_t MainThreadQueue::Drain() {
  std::vector<Task> batch;
  {
    std::lock_guard lock(mutex);
    batch.swap(tasks);
  }
  // Run outside the lock so tasks can post and workers are never held up by main-thread work.
  for (Task& task : batch) {
    try {
      task();
    } catch (const std::exception& e) {
      Log::Exception(e, "MainThreadQueue");
    } catch (...) {
      Log::Exception(std::runtime_error("unknown exception"), "MainThreadQueue");
    }
  }
  // Counts tasks that threw as well.
  return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex);
  return tasks.size();
}

void MainThreadQueue::Clear() {
  // Declared outside the lock's scope, so the tasks are destroyed after unlocking; a captured
  // object whose destructor posts would otherwise deadlock.
  std::vector<Task> dropped;
  {
    std::lock_guard lock(mutex);
    dropped.swap(tasks);
  }
}

MainThreadQueue& MainThreadQueue::Main() {
  static MainThreadQueue queue;
  return queue;
}

}  // namespace engine
