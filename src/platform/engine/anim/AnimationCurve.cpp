/*
 * Keeps keyframes sorted by time beside an array of slopes with the same indexes, and evaluates
 * the segment around a given time. Every AddKey rebuilds the slopes, even for a linear curve, so
 * the public interpolation mode can be switched at any time.
 */
#include "platform/engine/anim/AnimationCurve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys, Interpolation mode) : interpolation(mode) {
  for (const Keyframe& k : keys) AddKey(k.time, k.value);
}

void AnimationCurve::AddKey(float time, float value) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), time, [](const Keyframe& k, float t) { return k.time < t; });
  // Replacing on equal times keeps key times distinct; the slope and segment divisions rely on
  // that.
  if (it != keys_.end() && it->time == time)
    it->value = value;
  else
    keys_.insert(it, Keyframe{time, value});
  UpdateTangents();
}

// Monotone cubic slopes (Fritsch-Carlson): no overshoot between keys.
void AnimationCurve::UpdateTangents() {
  const std::size_t n = keys_.size();
  // The end keys keep this zero slope, and so do all keys when there are fewer than three.
  tangents_.assign(n, 0.0f);
  if (n < 3) return;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const Keyframe &a = keys_[i - 1], &k = keys_[i], &b = keys_[i + 1];
    const float left = (k.value - a.value) / (k.time - a.time);
    const float right = (b.value - k.value) / (b.time - k.time);
    if (left * right <= 0) continue;  // a turning point or a flat stretch
    float m = (b.value - a.value) / (b.time - a.time);
    // Keys (0,0), (1,1), (2,11) give left 1 and right 10; the mean slope 5.5 is cut to the limit
    // 3.
    const float limit = 3.0f * std::min(std::fabs(left), std::fabs(right));
    tangents_[i] = std::copysign(std::min(std::fabs(m), limit), m);
  }
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The early returns leave a time strictly between the end keys, so both i and i + 1 are valid.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const std::size_t i = static_cast<std::size_t>(it - keys_.begin()) - 1;
  const Keyframe &a = keys_[i], &b = keys_[i + 1];
  const float span = b.time - a.time;
  const float s = (time - a.time) / span;
  if (interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * s;
  // Cubic Hermite weights. Slopes are per second while s runs 0 to 1, hence the factor span.
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * span * tangents_[i] + h01 * b.value + h11 * span * tangents_[i + 1];
}

}  // namespace engine
