/*
 * Computes the eased value between start and end for a progress t. Ease clamps t, hands the change
 * end - start to Offset, and adds the returned offset to start. Offset is one switch over the
 * curve types, with the bounce and elastic shapes in helpers because they need several steps or
 * are reused by the in-out forms. Everything is a pure function of its arguments, so a tween can
 * be evaluated at any t, forwards or backwards.
 */
#include "platform/engine/tween/Easing.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.hpp"

namespace engine {
namespace {

constexpr float kBack = 1.70158f;
constexpr float kTwoPi = 2.0f * kPi;

// Each takes the change c = end - start and returns the offset from start.
float OutBounce(float c, float t) {
  // Four parabolas with the same steepness. 7.5625 is 2.75 squared, so the first arc reaches
  // exactly c at t = 1 / 2.75. Each later arc is shifted to its own middle and dips less: to
  // 0.75c, 0.9375c, then 0.984375c. At t = 1 the last gives 0.015625c + 0.984375c = c.
  if (t < 1.0f / 2.75f) return c * (7.5625f * t * t);
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return c * (7.5625f * t * t + 0.75f);
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return c * (7.5625f * t * t + 0.9375f);
  }
  t -= 2.625f / 2.75f;
  return c * (7.5625f * t * t + 0.984375f);
}

// The out curve turned round in both time and value, so the small bounces come first.
float InBounce(float c, float t) { return c - OutBounce(c, 1.0f - t); }

float InElastic(float c, float t) {
  // Without this the formula would start about 0.0005c off, as 2^-10 is small but not zero.
  if (t == 0) return 0;
  if (t == 1) return c;
  // The quarter-period shift s makes the sine -1 at the end of the swing, which lands the curve on
  // c.
  const float p = 0.3f, s = p / 4.0f;
  t -= 1.0f;
  return -(c * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / p));
}

float OutElastic(float c, float t) {
  if (t == 0) return 0;
  // Here it is the end that needs pinning: the formula alone gives about 1.0005c at t = 1.
  if (t == 1) return c;
  const float p = 0.3f, s = p / 4.0f;
  return c * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) + c;
}

float InOutElastic(float c, float t) {
  if (t == 0) return 0;
  t *= 2.0f;
  if (t == 2) return c;
  const float p = 0.3f * 1.5f, s = p / 4.0f;
  // Now t runs from -1 to 1 and each half has its own formula. Both give c / 2 at t = 0, so there
  // is no jump in the middle.
  t -= 1.0f;
  if (t < 0) return -0.5f * (c * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / p));
  return c * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + c;
}

float Offset(EaseType type, float c, float t) {
  switch (type) {
    case EaseType::linear:
      return c * t;
    case EaseType::spring: {
      float v =
          (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) * (1.0f + 1.2f * (1.0f - t));
      return c * v;
    }
    case EaseType::easeInQuad:
      return c * t * t;
    case EaseType::easeOutQuad:
      return -c * t * (t - 2.0f);
    case EaseType::easeInOutQuad:
      // The in-out curves stretch t to 0..2 and use one formula for each half. For the quad, t =
      // 0.5 becomes 1, then 0 after the shift, giving c / 2, the same value the first half
      // approaches.
      t *= 2.0f;
      if (t < 1) return c / 2 * t * t;
      t -= 1.0f;
      return -c / 2 * (t * (t - 2.0f) - 1.0f);
    case EaseType::easeInCubic:
      return c * t * t * t;
    case EaseType::easeOutCubic:
      t -= 1.0f;
      return c * (t * t * t + 1.0f);
    case EaseType::easeInOutCubic:
      t *= 2.0f;
      if (t < 1) return c / 2 * t * t * t;
      t -= 2.0f;
      return c / 2 * (t * t * t + 2.0f);
    case EaseType::easeInQuart:
      return c * t * t * t * t;
    case EaseType::easeOutQuart:
      t -= 1.0f;
      return -c * (t * t * t * t - 1.0f);
    case EaseType::easeInOutQuart:
      t *= 2.0f;
      if (t < 1) return c / 2 * t * t * t * t;
      t -= 2.0f;
      return -c / 2 * (t * t * t * t - 2.0f);
    case EaseType::easeInQuint:
      return c * t * t * t * t * t;
    case EaseType::easeOutQuint:
      t -= 1.0f;
      return c * (t * t * t * t * t + 1.0f);
    case EaseType::easeInOutQuint:
      t *= 2.0f;
      if (t < 1) return c / 2 * t * t * t * t * t;
      t -= 2.0f;
      return c / 2 * (t * t * t * t * t + 2.0f);
    case EaseType::easeInSine:
      return -c * std::cos(t * (kPi / 2)) + c;
    case EaseType::easeOutSine:
      return c * std::sin(t * (kPi / 2));
    case EaseType::easeInOutSine:
      return -c / 2 * (std::cos(kPi * t) - 1.0f);
    // The expo curves never quite reach their ends; Penner pins them there.
    case EaseType::easeInExpo:
      return t == 0 ? 0 : c * std::pow(2.0f, 10.0f * (t - 1.0f));
    case EaseType::easeOutExpo:
      return t == 1 ? c : c * (-std::pow(2.0f, -10.0f * t) + 1.0f);
    case EaseType::easeInOutExpo:
      if (t == 0) return 0;
      if (t == 1) return c;
      t *= 2.0f;
      if (t < 1) return c / 2 * std::pow(2.0f, 10.0f * (t - 1.0f));
      t -= 1.0f;
      return c / 2 * (-std::pow(2.0f, -10.0f * t) + 2.0f);
    case EaseType::easeInCirc:
      // The square root needs t within -1..1, which the clamp in Ease guarantees.
      return -c * (std::sqrt(1.0f - t * t) - 1.0f);
    case EaseType::easeOutCirc:
      t -= 1.0f;
      return c * std::sqrt(1.0f - t * t);
    case EaseType::easeInOutCirc:
      t *= 2.0f;
      if (t < 1) return -c / 2 * (std::sqrt(1.0f - t * t) - 1.0f);
      t -= 2.0f;
      return c / 2 * (std::sqrt(1.0f - t * t) + 1.0f);
    case EaseType::easeInBounce:
      return InBounce(c, t);
    case EaseType::easeOutBounce:
      return OutBounce(c, t);
    case EaseType::easeInOutBounce:
      if (t < 0.5f) return InBounce(c, t * 2.0f) * 0.5f;
      return OutBounce(c, t * 2.0f - 1.0f) * 0.5f + c * 0.5f;
    case EaseType::easeInBack:
      // Dips below the start before moving off: with this kBack the lowest point is about -0.1c,
      // near t = 0.42. Callers must expect values outside start..end.
      return c * t * t * ((kBack + 1.0f) * t - kBack);
    case EaseType::easeOutBack:
      t -= 1.0f;
      return c * (t * t * ((kBack + 1.0f) * t + kBack) + 1.0f);
    case EaseType::easeInOutBack: {
      // Each half covers only c / 2, so the larger factor keeps the overshoot at about 10 % of the
      // whole change.
      const float s = kBack * 1.525f;
      t *= 2.0f;
      if (t < 1) return c / 2 * (t * t * ((s + 1.0f) * t - s));
      t -= 2.0f;
      return c / 2 * (t * t * ((s + 1.0f) * t + s) + 2.0f);
    }
    case EaseType::easeInElastic:
      return InElastic(c, t);
    case EaseType::easeOutElastic:
      return OutElastic(c, t);
    case EaseType::easeInOutElastic:
      return InOutElastic(c, t);
    case EaseType::punch: {
      // A decaying sine around 0. At t = 1 it would still be about 0.0009c, so the end is pinned
      // to leave the value where it started.
      if (t == 0 || t == 1) return 0;
      const float period = 0.3f;
      return c * std::pow(2.0f, -10.0f * t) * std::sin(t * kTwoPi / period);
    }
  }
  // Reached only by a value outside the enum, which is then treated as linear.
  return c * t;
}

}  // namespace

float Ease(EaseType type, float start, float end, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return start + Offset(type, end - start, t);
}

}  // namespace engine
