/*
 * Each picture is a painter function handed to LazyArt::Kept under a name and a size, and what
 * comes back is wrapped in a sprite. The shapes are layered from back to front, so the order of
 * the calls decides what stays visible.
 */
#include "art/ui/RewardArt.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "art/LazyArt.hpp"
#include "platform/engine/render/Pixmap.hpp"

namespace game {
namespace {

constexpr engine::Color kGold = engine::Color::Hex(0xFFC83D);
constexpr engine::Color kRim = engine::Color::Hex(0xE08E00);
constexpr engine::Color kInk = engine::Color::Hex(0x0B1226);

// The shadow goes first, shifted right and down, then the full rim disc; the gold face at 82% of
// the radius leaves the rim showing as an edge.
void Coin(engine::Pixmap& p, float x, float y, float r) {
  p.FillCircle(x + 3, y + 5, r, engine::Color{0, 0, 0, 0.3f});
  p.FillCircle(x, y, r, kRim);
  p.FillCircle(x, y, r * 0.82f, kGold);
  p.FillRing(x, y, r * 0.5f, r * 0.6f, kRim);
  p.FillCircle(x - r * 0.35f, y - r * 0.35f, r * 0.18f, engine::Color{1, 1, 1, 0.8f});
}

}  // namespace

engine::Sprite RewardArt::Tick() {
  constexpr int kSize = 128;
  return engine::Sprite::Create(LazyArt::Kept("reward_tick", kSize, kSize, [] {
    engine::Pixmap p(kSize, kSize);
    p.FillCircle(66, 68, 58, engine::Color{0, 0, 0, 0.3f});
    p.FillCircle(64, 64, 58, engine::Color::Hex(0x35C46A));
    p.FillRing(64, 64, 52, 58, engine::Color::Hex(0x1E8E4A));
    p.Line({36, 66}, {56, 86}, 14, engine::Color::white());
    p.Line({56, 86}, {94, 44}, 14, engine::Color::white());
    return p;
  }));
}

engine::Sprite RewardArt::CoinPile(int coins) {
  // The clamp keeps the loop inside the seven spots and limits the cache to seven names, since the
  // count is part of the name.
  coins = std::clamp(coins, 1, 7);
  constexpr int kSize = 256;
  return engine::Sprite::Create(LazyArt::Kept("reward_pile" + std::to_string(coins), kSize, kSize, [coins] {
    engine::Pixmap p(kSize, kSize);
    // Rows from the bottom: a pyramid of up to three, two and two coins.
    constexpr std::array<std::array<float, 2>, 7> kSpots{
        {{128, 170}, {84, 178}, {172, 178}, {106, 126}, {150, 126}, {128, 84}, {128, 40}}};
    // Fuller piles use smaller coins: radius 58 for one coin, 40 for seven.
    const float r = 58.0f - 3.0f * static_cast<float>(coins - 1);
    for (int i = 0; i < coins; ++i) {
      auto [x, y] = kSpots[static_cast<std::size_t>(i)];
      Coin(p, x, y + 20 - 2 * static_cast<float>(coins), r);
    }
    return p;
  }));
}

engine::Sprite RewardArt::Pointer() {
  constexpr int kWide = 120, kTall = 160;
  return engine::Sprite::Create(LazyArt::Kept("wheel_pointer", kWide, kTall, [] {
    engine::Pixmap p(kWide, kTall);
    // The larger dark shape lies under the gold one and shows around it as an outline.
    p.FillRoundedTriangle({12, 40}, {108, 40}, {60, 154}, 10, kInk);
    p.FillRoundedTriangle({24, 46}, {96, 46}, {60, 138}, 8, kGold);
    p.FillCircle(60, 42, 38, kInk);
    p.FillCircle(60, 42, 30, kGold);
    p.FillCircle(60, 42, 12, kRim);
    return p;
  }));
}

}  // namespace game
