#pragma once
// The game's one random source (PCG32). The mapping to ranges is ours, not the standard library's
// distributions, so a seed gives the same sequence on every compiler and platform. Main thread only.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Random {
 public:
  // Until this is called the source is seeded from the clock.
  static void Seed(std::uint64_t seed);
  static std::uint64_t seed();

  // Integers in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Floats in [minInclusive, maxInclusive] (either order).
  static float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1], both ends included.
  static float value();

  static std::uint32_t NextUInt();
  // Unbiased integer in [0, bound); 0 when bound is 0.
  static std::uint32_t Below(std::uint32_t bound);

  template <typename T>
  static void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      const std::size_t j = Below(static_cast<std::uint32_t>(i));
      std::swap(items[i - 1], items[j]);
    }
  }
};

}  // namespace engine
