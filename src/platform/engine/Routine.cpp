/*
 * Moves control between nested routines and records what the innermost one waits for. Awaiting a
 * child makes it current in the shared state, and finishing it makes the outer routine current
 * again. Handles are returned rather than resumed, so long chains don't deepen the stack.
 */
#include "platform/engine/Routine.hpp"

#include "platform/engine/Engine.hpp"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& promise = h.promise();
  if (promise.continuation) {
    if (promise.state) {
      // The cast back is valid because Routine::await_suspend stores only promise_type handles as
      // continuations.
      promise.state->current = Handle::from_address(promise.continuation.address());
      promise.state->wait = WaitKind::None;
    }
    return promise.continuation;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> outer) noexcept {
  auto& child = handle_.promise();
  child.state = outer.promise().state;
  child.continuation = outer;
  if (child.state) {
    child.state->current = handle_;
    child.state->wait = WaitKind::None;
  }
  return handle_;
}

void Routine::await_resume() {
  // Rethrows the child's stored exception inside the awaiting routine, which can catch it there.
  if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  RoutineState* state = h.promise().state;
  if (!state) return;
  state->current = h;
  state->wait = kind;
  state->frame = Time::frameCount;
  state->predicate = std::move(predicate);
  Engine* engine = Engine::TryGet();
  // Stored as an absolute deadline: Wait(0.5) at time 10 gives 10.5.
  if (kind == WaitKind::Scaled) state->until = (engine ? engine->scaledTime() : Time::time) + seconds;
  if (kind == WaitKind::Realtime) state->until = (engine ? engine->realtime() : Time::realtimeSinceStartup) + seconds;
}

}  // namespace engine
