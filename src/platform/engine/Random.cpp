/*
 * Keeps one PCG32 generator in a function-local static and shapes every result from its 32-bit
 * output. Whole numbers go through Below, fractions through value(), and both draw from NextUInt,
 * so every call advances the same shared state. The order and number of calls therefore matters as
 * much as the seed when a sequence must repeat.
 */
#include "platform/engine/Random.hpp"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kStream = 54;

struct Pcg32 {
  std::uint64_t seed = 0;
  std::uint64_t state = 0;
  std::uint64_t increment = 0;

  // The increment must be odd for the generator to reach its full period; stream 54 gives 109. The
  // two discarded draws mix the seed into the state before a caller sees any output.
  void Reseed(std::uint64_t value) {
    seed = value;
    state = 0;
    increment = (kStream << 1u) | 1u;
    Next();
    state += value;
    Next();
  }

  std::uint32_t Next() {
    const std::uint64_t old = state;
    state = old * kMultiplier + increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by the top five state bits. The mask turns a rotation of 0 into a left shift
    // of 0, since shifting by 32 would be undefined.
    return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
  }
};

Pcg32& Source() {
  // The clock seed is set on first use, even when that use is Seed(), which then replaces it.
  static Pcg32 source = [] {
    Pcg32 clockSeeded;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    clockSeeded.Reseed(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    return clockSeeded;
  }();
  return source;
}

}  // namespace

void Random::Seed(std::uint64_t seed) { Source().Reseed(seed); }

std::uint64_t Random::seed() { return Source().seed; }

std::uint32_t Random::NextUInt() { return Source().Next(); }

std::uint32_t Random::Below(std::uint32_t bound) {
  if (bound == 0) return 0;
  // Lemire's multiply-and-reject: no modulo bias, rarely more than one draw.
  std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * bound;
  auto low = static_cast<std::uint32_t>(product);
  if (low < bound) {
    // This is 2^32 mod bound, always below bound, so the outer test skips the division for most
    // draws. For bound 6 it is 4: low words 0 to 3 are redrawn.
    const std::uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(NextUInt()) * bound;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32u);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Subtracted in 64 bits because the widest int range, 4294967295, overflows int but still fits
  // the unsigned span.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Below(span));
}

float Random::value() {
  // Top 24 bits: exactly representable, and dividing by 2^24 - 1 makes 1.0 reachable.
  return static_cast<float>(NextUInt() >> 8u) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float result = minInclusive + (maxInclusive - minInclusive) * value();
  // Rounding can push the sum just past an end; min and max order the bounds because clamp
  // requires low <= high.
  return std::clamp(result, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

}  // namespace engine
