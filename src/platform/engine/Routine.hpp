#pragma once
// Timed routines as C++20 coroutines:
//   Routine Countdown() { co_await Wait(0.5f); co_await WaitRealtime(1); co_await NextFrame();
//                         co_await WaitUntil([&] { return ready; }); co_await Other(); }
// A Routine does nothing until a Behaviour starts it (StartRoutine); it then runs at once up to its first
// wait and is resumed by the engine after Update each frame. Awaiting another Routine runs it as a step.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the routine that awaits this one, if any
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Destroy(); handle_ = std::exchange(o.handle_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle handle() const { return handle_; }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine from inside another runs it to completion as one step of the outer one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> outer) noexcept;
  void await_resume();

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

enum class WaitKind { None, Scaled, Realtime, NextFrame, Until };

// What a suspended routine is waiting for. Owned by the engine's routine scheduler.
struct RoutineState {
  Routine::Handle root;
  Routine::Handle current;  // innermost running routine
  WaitKind wait = WaitKind::None;
  double until = 0;
  int frame = 0;
  std::function<bool()> predicate;
};

struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time (frozen while the time scale is 0).
inline WaitAwaiter Wait(float seconds) { return {WaitKind::Scaled, seconds, {}}; }
// Waits `seconds` of real time, whatever the time scale.
inline WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::Realtime, seconds, {}}; }
// Resumes on the next frame.
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// Resumes on the first frame on which the condition holds (checked once a frame).
inline WaitAwaiter WaitUntil(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }

}  // namespace engine
