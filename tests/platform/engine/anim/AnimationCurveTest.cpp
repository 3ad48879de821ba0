#include <gtest/gtest.h>

#include "platform/engine/anim/AnimationCurve.hpp"

using namespace engine;

namespace {

TEST(AnimCurve, LinearJoinsTheKeysAndHoldsTheEnds) {
  AnimationCurve c = AnimationCurve::Linear({{0, 0}, {1, 10}, {3, -10}});
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5);
  EXPECT_FLOAT_EQ(c.Evaluate(2.0f), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(-1.0f), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(7.0f), -10);
  EXPECT_FLOAT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(4).Evaluate(9), 4);
}

TEST(AnimCurve, SmoothPassesThroughEveryKeyWithoutOvershooting) {
  AnimationCurve c = AnimationCurve::Smooth({{0, 0}, {0.2f, 80}, {0.5f, 90}, {1, 0}});
  for (auto k : c.keys()) EXPECT_FLOAT_EQ(c.Evaluate(k.time), k.value);
  // Rising keys: never above the next key nor below the previous one.
  float previous = 0;
  for (float t = 0; t <= 0.5f; t += 0.01f) {
    float v = c.Evaluate(t);
    EXPECT_GE(v, previous - 1e-4f) << t;
    EXPECT_LE(v, 90.0f + 1e-4f) << t;
    previous = v;
  }
  // Flat at the turning point and at the ends, so a swing settles there.
  EXPECT_NEAR(c.Evaluate(0.5f + 1e-3f), 90, 0.01f);
  EXPECT_NEAR(c.Evaluate(1e-3f), 0, 0.01f);
  EXPECT_NEAR(c.Evaluate(1 - 1e-3f), 0, 0.01f);
  // Smooth is not linear in between: it eases into the turning point.
  EXPECT_GT(c.Evaluate(0.35f), 86.0f);
}

TEST(AnimCurve, KeysStayInTimeOrderAndAKeyAtTheSameTimeReplacesIt) {
  AnimationCurve c;
  c.interpolation = AnimationCurve::Interpolation::Linear;
  c.AddKey(1, 10);
  c.AddKey(0, 0);
  c.AddKey(0.5f, 7);
  c.AddKey(0.5f, 5);
  ASSERT_EQ(c.keys().size(), 3u);
  EXPECT_FLOAT_EQ(c.keys()[1].value, 5);
  EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 2.5f);
}

}  // namespace
