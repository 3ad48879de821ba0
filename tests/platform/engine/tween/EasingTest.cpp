/*
 * Compares the engine's easing function with a second set of formulas, so that a slip in either
 * one shows. The formulas map 0..1 to a fraction of the change; the main test scales that fraction
 * to a start and an end and holds it against the engine at five times. Two further tests pin a few
 * literal results, which do not depend on the table, and the behaviour at and beyond the ends. The
 * punch curve returns to its start instead of reaching the end, so the end checks treat it apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/tween/Easing.hpp"

using namespace engine;

namespace {

// The curves written out again, in the normalised form (0 -> 0, 1 -> 1), independently of the engine's code.
constexpr double kPiD = 3.14159265358979323846;

// Four parabolas of the same steepness, each shifted so that neighbours meet at 1. Since 7.5625 is
// 2.75 squared, the first arc reaches 1 exactly at t = 1 / 2.75, and at 2 / 2.75 both the second
// and the third arc give 1.
double OutBounce(double t) {
  const double n1 = 7.5625, d1 = 2.75;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    // The shift puts the low point of this arc at 1.5 / 2.75. For t = 0.5 it leaves -0.04545, and
    // 7.5625 * 0.04545 squared + 0.75 = 0.765625, the literal used further down.
    t -= 1.5 / d1;
    return n1 * t * t + 0.75;
  }
  if (t < 2.5 / d1) {
    t -= 2.25 / d1;
    return n1 * t * t + 0.9375;
  }
  t -= 2.625 / d1;
  return n1 * t * t + 0.984375;
}

struct Curve {
  EaseType type;
  const char* name;
  std::function<double(double)> f;
};

// c3 is c1 + 1 so that c3 - c1 is 1 and the back curves end on their target. c4 gives a sine over
// 10t a period of 0.3 of the duration; c5 gives a sine over 20t a period of 0.225.
const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1, c4 = 2 * kPiD / 3, c5 = 2 * kPiD / 4.5;

// Built once, on first use. The lambdas capture nothing and read the constants above directly. A
// new ease type needs a row here, or the size check in the first test stops it.
const std::vector<Curve>& Table() {
  static const std::vector<Curve> table = {
      {EaseType::linear, "linear", [](double t) { return t; }},
      {EaseType::spring, "spring",
       [](double t) {
         // The factor pow(1 - t, 2.2) kills the sine at t = 1 and the last factor becomes 1 there,
         // so the curve ends on 1 without a special case.
         return (std::sin(t * kPiD * (0.2 + 2.5 * t * t * t)) * std::pow(1 - t, 2.2) + t) * (1 + 1.2 * (1 - t));
       }},
      {EaseType::easeInQuad, "easeInQuad", [](double t) { return t * t; }},
      {EaseType::easeOutQuad, "easeOutQuad", [](double t) { return 1 - (1 - t) * (1 - t); }},
      {EaseType::easeInOutQuad, "easeInOutQuad",
       [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
      {EaseType::easeInCubic, "easeInCubic", [](double t) { return t * t * t; }},
      {EaseType::easeOutCubic, "easeOutCubic", [](double t) { return 1 - std::pow(1 - t, 3); }},
      {EaseType::easeInOutCubic, "easeInOutCubic",
       [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }},
      {EaseType::easeInQuart, "easeInQuart", [](double t) { return std::pow(t, 4); }},
      {EaseType::easeOutQuart, "easeOutQuart", [](double t) { return 1 - std::pow(1 - t, 4); }},
      {EaseType::easeInOutQuart, "easeInOutQuart",
       [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2; }},
      {EaseType::easeInQuint, "easeInQuint", [](double t) { return std::pow(t, 5); }},
      {EaseType::easeOutQuint, "easeOutQuint", [](double t) { return 1 - std::pow(1 - t, 5); }},
      {EaseType::easeInOutQuint, "easeInOutQuint",
       [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2; }},
      {EaseType::easeInSine, "easeInSine", [](double t) { return 1 - std::cos(t * kPiD / 2); }},
      {EaseType::easeOutSine, "easeOutSine", [](double t) { return std::sin(t * kPiD / 2); }},
      {EaseType::easeInOutSine, "easeInOutSine", [](double t) { return -(std::cos(kPiD * t) - 1) / 2; }},
      {EaseType::easeInExpo, "easeInExpo", [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); }},
      {EaseType::easeOutExpo, "easeOutExpo", [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
      {EaseType::easeInOutExpo, "easeInOutExpo",
       [](double t) {
         // Without this the ends would miss by 2^-10 / 2, about 0.0005, which is far more than the
         // tolerance of the comparison.
         if (t == 0 || t == 1) return t;
         return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
       }},
      {EaseType::easeInCirc, "easeInCirc", [](double t) { return 1 - std::sqrt(1 - t * t); }},
      {EaseType::easeOutCirc, "easeOutCirc", [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
      {EaseType::easeInOutCirc, "easeInOutCirc",
       [](double t) {
         return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
       }},
      {EaseType::easeInBounce, "easeInBounce", [](double t) { return 1 - OutBounce(1 - t); }},
      {EaseType::easeOutBounce, "easeOutBounce", [](double t) { return OutBounce(t); }},
      {EaseType::easeInOutBounce, "easeInOutBounce",
       [](double t) { return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2; }},
      {EaseType::easeInBack, "easeInBack", [](double t) { return c3 * t * t * t - c1 * t * t; }},
      {EaseType::easeOutBack, "easeOutBack",
       [](double t) { return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2); }},
      {EaseType::easeInOutBack, "easeInOutBack",
       [](double t) {
         // Both halves give 0.5 at the middle: there (c2 + 1) * 1 - c2 is 1 in the first and -1 +
         // 2 is 1 in the second, each then halved.
         return t < 0.5 ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                        : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
       }},
      {EaseType::easeInElastic, "easeInElastic",
       [](double t) {
         // Needed at t = 0, where the formula alone gives about -0.0005.
         if (t == 0 || t == 1) return t;
         return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4);
       }},
      {EaseType::easeOutElastic, "easeOutElastic",
       [](double t) {
         // Needed at t = 1, where the formula alone gives about 1.0005.
         if (t == 0 || t == 1) return t;
         return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1;
       }},
      {EaseType::easeInOutElastic, "easeInOutElastic",
       [](double t) {
         if (t == 0 || t == 1) return t;
         // The phase 11.125 joins the halves: at t = 0.5 the sine's argument is -1.125 * c5, a
         // quarter turn back, so the sine is -1 and both branches yield 0.5.
         return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                        : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5)) / 2 + 1;
       }},
      {EaseType::punch, "punch",
       [](double t) { return t == 0 || t == 1 ? 0.0 : std::pow(2, -10 * t) * std::sin(t * 2 * kPiD / 0.3); }},
  };
  return table;
}

TEST(TweenEasing, EveryCurveMatchesItsFormulaAtTheSamplePoints) {
  // These times are exact in float as well as double, so the cast below adds no error. 0.25 and
  // 0.75 reach both halves of the in-out curves, and 0.5 takes their second branch.
  const double samples[] = {0, 0.25, 0.5, 0.75, 1};
  // A start that is not 0 and a falling range catch curves that forget the start or the sign of the change.
  const std::pair<float, float> ranges[] = {{0.0f, 1.0f}, {2.0f, -3.0f}};
  // Relies on punch being the last enumerator. It counts rows only, so a type listed twice could
  // mask a missing one.
  ASSERT_EQ(Table().size(), static_cast<std::size_t>(EaseType::punch) + 1) << "a curve of the table is untested";
  for (const Curve& curve : Table())
    for (auto [start, end] : ranges)
      for (double t : samples) {
        // For the range 2 to -3, easeInQuad at 0.5 gives 2 + (-5) * 0.25 = 0.75.
        const double expected = start + (end - start) * curve.f(t);
        EXPECT_NEAR(Ease(curve.type, start, end, static_cast<float>(t)), expected, 2e-5)
            << curve.name << " t=" << t << " from " << start << " to " << end;
      }
}

TEST(TweenEasing, KnownValuesOfTheClassicCurves) {
  EXPECT_FLOAT_EQ(Ease(EaseType::easeOutBounce, 0, 1, 0.5f), 0.765625f);
  EXPECT_FLOAT_EQ(Ease(EaseType::easeInOutCubic, 0, 10, 0.25f), 0.625f);
  EXPECT_NEAR(Ease(EaseType::easeInBack, 0, 1, 0.5f), -0.0876975, 1e-5);   // dips below the start
  EXPECT_NEAR(Ease(EaseType::easeOutBack, 0, 1, 0.75f), 1.0641366, 1e-5);  // overshoots the end
  EXPECT_NEAR(Ease(EaseType::spring, 0, 1, 0.5f), 1.0510, 1e-3);           // springs past the end before settling
}

TEST(TweenEasing, EndsAreExactAndOutsideTheRangeClamps) {
  for (const Curve& curve : Table()) {
    // Punch comes back to 5 at t = 1, so the check against 9 cannot apply to it.
    if (curve.type == EaseType::punch) continue;
    EXPECT_NEAR(Ease(curve.type, 5, 9, 0), 5.0f, 1e-5) << curve.name;
    EXPECT_NEAR(Ease(curve.type, 5, 9, 1), 9.0f, 1e-5) << curve.name;
    // Exact equality is right here: a time outside 0..1 must give the very result of the nearer
    // end, whatever rounding that result carries.
    EXPECT_EQ(Ease(curve.type, 5, 9, -0.5f), Ease(curve.type, 5, 9, 0)) << curve.name;
    EXPECT_EQ(Ease(curve.type, 5, 9, 1.5f), Ease(curve.type, 5, 9, 1)) << curve.name;
  }
  // A punch shakes and settles where it started.
  EXPECT_EQ(Ease(EaseType::punch, 5, 9, 1), 5.0f);
  // Proves that the curve moves at all: 5 + 4 * 0.5 * sin(120 degrees) is about 6.73.
  EXPECT_NE(Ease(EaseType::punch, 5, 9, 0.1f), 5.0f);
}

}  // namespace
