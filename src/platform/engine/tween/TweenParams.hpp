#pragma once
// How a tween runs: duration, delay, curve, looping, space, clock and callbacks. Usable as an aggregate
// (TweenParams{.duration = 0.4f, .ease = EaseType::spring}) or fluently (TweenParams{}.Duration(0.4f).Easing(...)).
// Defaults: 1 s, no delay, linear (the game names a curve wherever it wants another), world space, scaled
// time, children included in fades.
#include <cstdint>
#include <functional>

#include "platform/engine/tween/Easing.hpp"

namespace engine {

// pingPong runs there and back; one loop of a ping-pong is both directions.
enum class LoopType { none, loop, pingPong };

struct TweenParams {
  float duration = 1.0f;  // seconds of one pass (one direction of a ping-pong)
  float delay = 0.0f;     // seconds before it starts, on the tween's own clock
  EaseType ease = EaseType::linear;
  LoopType loop = LoopType::none;
  int loops = -1;                         // passes of a loop / round trips of a ping-pong; -1 (or 0) for ever
  bool isLocal = false;                   // move and rotate in the parent's space instead of the world
  bool ignoreTimeScale = false;           // run on unscaled time, so a paused game still animates
  bool includeChildren = true;            // fades and colours also drive the object's descendants
  std::function<void()> onStart{};        // when the delay is over
  std::function<void()> onComplete{};     // once, at the very end (never for endless loops, nor when stopped)
  std::function<void(float)> onUpdate{};  // every advance, with the pass's progress 0..1

  TweenParams& Duration(float seconds) {
    duration = seconds;
    return *this;
  }
  TweenParams& Delay(float seconds) {
    delay = seconds;
    return *this;
  }
  TweenParams& Easing(EaseType type) {
    ease = type;
    return *this;
  }
  TweenParams& Loop(LoopType type, int count = -1) {
    loop = type;
    loops = count;
    return *this;
  }
  TweenParams& Local(bool value = true) {
    isLocal = value;
    return *this;
  }
  TweenParams& IgnoreTimeScale(bool value = true) {
    ignoreTimeScale = value;
    return *this;
  }
  TweenParams& IncludeChildren(bool value) {
    includeChildren = value;
    return *this;
  }
  TweenParams& OnStart(std::function<void()> call) {
    onStart = std::move(call);
    return *this;
  }
  TweenParams& OnComplete(std::function<void()> call) {
    onComplete = std::move(call);
    return *this;
  }
  TweenParams& OnUpdate(std::function<void(float)> call) {
    onUpdate = std::move(call);
    return *this;
  }
};

// Names one running tween; reads as stopped once the tween has ended.
struct TweenHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TweenHandle&) const = default;
};

}  // namespace engine
