#pragma once
// Coin balances and other stored counters are ints: a sum past the limits stops there instead of wrapping
// round to the other sign (or, in a checked build, stopping the game). Balances below zero stay possible.
#include <algorithm>
#include <limits>

namespace game {

constexpr int SaturatingAdd(int total, long long amount) {
  constexpr long long kMin = std::numeric_limits<int>::min();
  constexpr long long kMax = std::numeric_limits<int>::max();
  // Beyond twice the range the sum is at a limit anyway, and the addition itself cannot overflow.
  const long long sum = total + std::clamp(amount, 2 * kMin, 2 * kMax);
  return static_cast<int>(std::clamp(sum, kMin, kMax));
}

}  // namespace game
