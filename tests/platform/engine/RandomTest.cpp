/*
 * Tests the static Random generator, from its exact output for a known seed to the bounds and
 * spread of its integer, float and shuffle results. Generator state sits behind static calls and
 * carries over from one draw to the next, so tests that depend on drawn numbers call Seed first.
 * With a fixed seed the statistical tests are repeatable: a tolerance that passes once passes on
 * each run until the algorithm changes.
 */
#include "platform/engine/Random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <numeric>
#include <vector>

namespace engine {
namespace {

TEST(Random, MatchesThePublishedPcg32Sequence) {
  // Reference output of pcg32 seeded with state 42, stream 54: pins the generator on every compiler.
  Random::Seed(42);
  const std::array<std::uint32_t, 6> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                                 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
  for (std::uint32_t value : expected) EXPECT_EQ(Random::NextUInt(), value);
  // The seed getter still reports the value given to Seed after six draws, not the advanced state.
  EXPECT_EQ(Random::seed(), 42u);
}

TEST(Random, SameSeedSameSequence) {
  // Interleaves the int, float and unit-interval draws, so a change in how much state any one of
  // them consumes shifts everything after it.
  auto draw = [] {
    std::vector<double> values;
    for (int i = 0; i < 200; ++i) {
      values.push_back(Random::Range(-100, 100));
      values.push_back(Random::Range(-2.5f, 7.5f));
      values.push_back(Random::value());
    }
    return values;
  };
  Random::Seed(20240601);
  const auto first = draw();
  Random::Seed(20240601);
  EXPECT_EQ(draw(), first);
  Random::Seed(20240602);
  EXPECT_NE(draw(), first);
}

TEST(Random, IntRangeStaysInBoundsWithMaxExclusive) {
  struct Case {
    int min, max;
  };
  Random::Seed(7);
  // INT_MIN to INT_MAX spans 2^32 - 1 values, too many for a signed width; the last two cases put
  // a width of 2 against each end of int.
  for (Case c : {Case{0, 10}, Case{-5, 5}, Case{-10, -3}, Case{INT_MIN, INT_MAX}, Case{INT_MAX - 2, INT_MAX},
                 Case{INT_MIN, INT_MIN + 2}}) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    for (int i = 0; i < 2000; ++i) {
      const int value = Random::Range(c.min, c.max);
      EXPECT_GE(value, c.min);
      EXPECT_LT(value, c.max);
    }
  }
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(7, 8), 7);
}

TEST(Random, EmptyIntRangeReturnsMin) {
  Random::Seed(1);
  // An empty or reversed int range gives back the first argument; the bounds are not swapped,
  // unlike in the float overload.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, IntRangeIsUniform) {
  Random::Seed(99);
  std::array<int, 10> counts{};
  constexpr int kDraws = 200000;
  for (int i = 0; i < kDraws; ++i) counts[static_cast<std::size_t>(Random::Range(0, 10))]++;
  // Each digit is expected 20000 times, give or take 1000.
  for (int count : counts) EXPECT_NEAR(count, kDraws / 10, kDraws / 10 * 0.05);
}

TEST(Random, WideIntRangeHasNoModuloBias) {
  // With 3 * 2^30 values a plain modulo would land in the lowest third half the time instead of a third.
  Random::Seed(5);
  constexpr std::int64_t kSpan = 3LL << 30;
  const int min = INT_MIN;
  // INT_MIN + 3 * 2^30 is 2^30, which fits an int, although the span itself needs 64 bits.
  const int max = static_cast<int>(INT_MIN + kSpan);
  int lowThird = 0;
  constexpr int kDraws = 60000;
  for (int i = 0; i < kDraws; ++i) {
    if (Random::Range(min, max) < static_cast<std::int64_t>(min) + (1LL << 30)) ++lowThird;
  }
  // Accepts 20000 give or take 1200; a plain modulo would give about 30000.
  EXPECT_NEAR(lowThird, kDraws / 3, kDraws * 0.02);
}

TEST(Random, FloatRangeIsInclusiveInEitherOrder) {
  Random::Seed(3);
  // Both start outside the range on the wrong side, so the first draw replaces them.
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 20000; ++i) {
    const float value = Random::Range(-1.5f, 2.5f);
    ASSERT_GE(value, -1.5f);
    ASSERT_LE(value, 2.5f);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
    const float reversed = Random::Range(4.0f, 1.0f);
    ASSERT_GE(reversed, 1.0f);
    ASSERT_LE(reversed, 4.0f);
  }
  // Staying in bounds is not enough: the draws must also come within 0.1 of both ends.
  EXPECT_LT(lowest, -1.4f);
  EXPECT_GT(highest, 2.4f);
  EXPECT_EQ(Random::Range(0.25f, 0.25f), 0.25f);
}

TEST(Random, ValueCoversTheUnitInterval) {
  Random::Seed(11);
  double sum = 0;
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) {
    const float value = Random::value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    sum += value;
  }
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(Random, BelowHandlesZeroAndOne) {
  // No unsigned number is below zero, so 0 is the agreed answer. Neither result depends on
  // generator state, so no seed is needed.
  EXPECT_EQ(Random::Below(0), 0u);
  EXPECT_EQ(Random::Below(1), 0u);
}

TEST(Random, ShuffleIsAPermutationAndEveryOrderIsEquallyLikely) {
  Random::Seed(17);
  std::vector<int> items(50);
  std::iota(items.begin(), items.end(), 0);
  auto shuffled = items;
  Random::Shuffle(shuffled);
  EXPECT_NE(shuffled, items);
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), items.begin()));

  std::map<std::vector<int>, int> orders;
  constexpr int kShuffles = 60000;
  for (int i = 0; i < kShuffles; ++i) {
    std::vector<int> three = {0, 1, 2};
    Random::Shuffle(three);
    orders[three]++;
  }
  ASSERT_EQ(orders.size(), 6u);
  // Three items have 6 orders, so each is expected 10000 times, give or take 500. A shuffle that
  // swaps every slot with any slot has 27 equal paths, which 6 does not divide; some orders would
  // then land near 8900 or 11100 and fail.
  for (const auto& [order, count] : orders) EXPECT_NEAR(count, kShuffles / 6, kShuffles / 6 * 0.05);

  std::vector<int> empty;
  // An empty list only has to return, which guards against size minus one wrapping around.
  Random::Shuffle(empty);
  std::vector<int> one = {4};
  Random::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{4});
}

TEST(Random, ShuffleIsReproducible) {
  std::vector<int> a(20), b(20);
  std::iota(a.begin(), a.end(), 0);
  std::iota(b.begin(), b.end(), 0);
  Random::Seed(123);
  Random::Shuffle(a);
  Random::Seed(123);
  Random::Shuffle(b);
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace engine
