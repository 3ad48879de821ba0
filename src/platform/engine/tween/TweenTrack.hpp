#pragma once
// What a tween changes. The module owns the timing (delay, passes, loops, clocks); a track captures its
// start values when the tween begins and writes the value for a progress t (0 = start, 1 = end).
#include <cstdint>

#include "platform/engine/tween/Easing.hpp"

namespace engine {

class GameObject;

// Tweens of one kind on one target replace each other; value tweens never do.
enum class TweenKind { Move, Scale, Rotate, Color, Value };

class TweenTrack {
 public:
  virtual ~TweenTrack() = default;
  // False once the thing it drives is gone; the tween then ends without a word.
  virtual bool Alive() const = 0;
  // The object the tween belongs to: it pauses while that object is inactive and Stop(object) ends it.
  // Null for a value tween made without an object.
  virtual GameObject* Owner() const = 0;
  virtual void Begin() = 0;
  virtual void Apply(EaseType ease, float t) = 0;

  // Ease that lands exactly on the ends, whatever rounding the curve does on the way.
  static float Value(EaseType ease, float start, float end, float t) {
    if (t <= 0) return start;
    if (t >= 1) return ease == EaseType::punch ? start : end;
    return Ease(ease, start, end, t);
  }
};

}  // namespace engine
