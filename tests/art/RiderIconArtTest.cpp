/*
 * Checks the drawn rider portraits by sampling pixels, since a round badge, a crown and kit
 * colours can all be measured. The portraits are drawn once for the whole suite and kept in a
 * shared list where the position is the portrait's index, so the tests must only read them.
 * Comparisons between portraits first shrink them to ranking row size and then average the colour
 * difference, while colour checks read single pixels with a tolerance. Row 0 is the top of a
 * picture. The last test goes through the sprite getter as well, to cover sharing and index
 * wrapping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "art/ArtColor.hpp"
#include "art/RiderIconArt.hpp"
#include "scenes/BikeCatalog.hpp"

namespace {

using engine::Color;
using engine::Pixmap;
using game::RiderIconArt;

constexpr int kSmall = 64;

// The picture as it shows in a ranking row: box-filtered down to 64 px.
std::vector<Color> Shrunk(const Pixmap& pm) {
  // Each output pixel averages a k by k block, and pictures are taken as square, because k comes
  // from the width alone.
  const int k = pm.width() / kSmall;
  std::vector<Color> out;
  for (int y = 0; y < kSmall; ++y)
    for (int x = 0; x < kSmall; ++x) {
      Color sum{0, 0, 0, 0};
      for (int sy = 0; sy < k; ++sy)
        for (int sx = 0; sx < k; ++sx) {
          const Color c = pm.GetPixel(x * k + sx, y * k + sy);
          // Colour is weighted by alpha before it is summed, so whatever colour a transparent
          // pixel stores cannot leak into the average. The result stays premultiplied: a block
          // half covered by opaque white comes out as 0.5 in all four channels.
          sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
        }
      const float n = static_cast<float>(k * k);
      out.push_back({sum.r / n, sum.g / n, sum.b / n, sum.a / n});
    }
  return out;
}

// Mean absolute difference over the three colour channels, 0 for equal pictures and 1 for opaque
// white against black. Alpha is not compared directly, but Shrunk's premultiplied colours carry
// it. The list b must be at least as long as a.
float MeanDifference(const std::vector<Color>& a, const std::vector<Color>& b) {
  float sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    sum += (std::fabs(a[i].r - b[i].r) + std::fabs(a[i].g - b[i].g) + std::fabs(a[i].b - b[i].b)) / 3;
  return sum / static_cast<float>(a.size());
}

// The tolerance applies to each channel separately, so one channel that is off fails the match
// even when the others are exact. Alpha is ignored.
bool Near(Color a, Color b, float tolerance) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

class RiderIconArtTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int i = 0; i < RiderIconArt::Count(); ++i) pictures_.push_back(RiderIconArt::Draw(i));
  }
  static void TearDownTestSuite() { pictures_.clear(); }
  static inline std::vector<Pixmap> pictures_;
};

TEST_F(RiderIconArtTest, TwentyRoundPortraitsWithTransparentCorners) {
  ASSERT_EQ(RiderIconArt::Count(), 20);
  ASSERT_EQ(pictures_.size(), 20u);
  const int n = RiderIconArt::kSize;
  for (int i = 0; i < RiderIconArt::Count(); ++i) {
    const Pixmap& pm = pictures_[static_cast<std::size_t>(i)];
    SCOPED_TRACE(i);
    ASSERT_EQ(pm.width(), n);
    ASSERT_EQ(pm.height(), n);
    // Just outside the circle along the diagonals, and the corners themselves.
    const int d = static_cast<int>(n / 2 - 128.5f / std::sqrt(2.0f)) - 2;
    // The value d is measured from the centre: a circle of radius 128.5 crosses the diagonal about
    // 90.9 px away on each axis, and 2 px more clears its blended rim. The alpha there must be
    // exactly 0.
    for (auto [x, y] : {std::pair{0, 0},
                        {n - 1, 0},
                        {0, n - 1},
                        {n - 1, n - 1},
                        {d, d},
                        {n - 1 - d, n - 1 - d},
                        {d, n - 1 - d},
                        {n - 1 - d, d}})
      EXPECT_EQ(pm.GetPixel(x, y).a, 0.0f) << x << "," << y;
    // Solid all across the badge.
    for (auto [x, y] :
         {std::pair{n / 2, n / 2}, {4, n / 2}, {n - 5, n / 2}, {n / 2, n - 5}, {40, 40}, {n - 41, n - 41}})
      EXPECT_GT(pm.GetPixel(x, y).a, 0.99f) << x << "," << y;
  }
}

TEST_F(RiderIconArtTest, EveryPortraitIsClearlyItsOwnAtRankingRowSize) {
  std::vector<std::vector<Color>> small;
  for (const Pixmap& pm : pictures_) small.push_back(Shrunk(pm));
  // Starting b at a + 1 compares each pair once, 190 pairs for 20 portraits. A threshold of 0.06
  // asks for a difference across the picture, not in one small detail: a quarter of the area would
  // have to differ by 0.24 in every channel.
  for (std::size_t a = 0; a < small.size(); ++a)
    for (std::size_t b = a + 1; b < small.size(); ++b)
      EXPECT_GT(MeanDifference(small[a], small[b]), 0.06f) << "portraits " << a << " and " << b;
}

TEST_F(RiderIconArtTest, ThePlayersPortraitWearsTheCrownAndNoRivalDoes) {
  const int n = RiderIconArt::kSize;
  // The crown's points rise out of the round badge; nothing else does.
  auto outsideTheBadge = [&](const Pixmap& pm) {
    int solid = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Distances run from the pixel's centre, hence the added 0.5. The limit of 129 leaves half
        // a pixel beyond the 128.5 radius, so the soft rim is not counted as something sticking
        // out.
        const float dx = static_cast<float>(x) + 0.5f - n / 2.0f, dy = static_cast<float>(y) + 0.5f - n / 2.0f;
        if (dx * dx + dy * dy > 129.0f * 129.0f && pm.GetPixel(x, y).a > 0.5f) ++solid;
      }
    return solid;
  };
  const Pixmap& player = pictures_[RiderIconArt::kPlayer];
  EXPECT_GT(outsideTheBadge(player), 20);
  const std::vector<Color> mine = Shrunk(player);
  for (int i = 0; i < RiderIconArt::Count(); ++i) {
    if (i == RiderIconArt::kPlayer) continue;
    EXPECT_EQ(outsideTheBadge(pictures_[static_cast<std::size_t>(i)]), 0) << "portrait " << i;
    // The first five portraits are the catalog rivals, and they must differ from the player's by
    // more than the 0.06 asked of every pair.
    if (i < 5) {
      EXPECT_GT(MeanDifference(mine, Shrunk(pictures_[static_cast<std::size_t>(i)])), 0.08f) << "rival " << i;
    }
  }
  // The crown is gold, and so is the ring where the crown does not reach.
  const Color gold = Color::Hex(0xFFC83D);
  EXPECT_TRUE(Near(player.GetPixel(n / 2, 10), Color::Hex(0xFFE27A), 0.2f));
  EXPECT_TRUE(Near(player.GetPixel(n - 14, n / 2), gold, 0.15f));
}

TEST_F(RiderIconArtTest, RivalsWearTheirKitFromTheBikeCatalog) {
  const game::BikeCatalog catalog = game::BikeCatalog::Load();
  ASSERT_GE(catalog.rivals.size(), 5u);
  const int n = RiderIconArt::kSize;
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const game::BikeLookSpec& look = catalog.rivals[static_cast<std::size_t>(i)].look;
    const Pixmap& pm = pictures_[static_cast<std::size_t>(i)];
    // Luma weights that add up to 1 judge how dark the body is. A grey of 0.1 gives 0.1 and takes
    // the accent for the ring, while pure red gives 0.299 and keeps the body colour.
    const bool darkBody = 0.299f * look.body.r + 0.587f * look.body.g + 0.114f * look.body.b < 0.15f;
    // The ring at its right edge (mid height of its gradient) in the bike's colour.
    const Color ring = darkBody ? look.accent : look.body;
    EXPECT_TRUE(
        Near(pm.GetPixel(n - 14, n / 2), game::Mix(game::Lighten(ring, 0.28f), game::Darken(ring, 0.12f), 0.5f), 0.1f));
    // The jersey's chest beside the chin bar.
    const Color chest = pm.GetPixel(101, n - 56);
    // The jersey is shaded from a lighter tone to a darker one, and 0.56 is how far along that
    // gradient the sampled chest pixel lies. A change to the gradient or to the sample point has
    // to be matched here.
    EXPECT_TRUE(
        Near(chest, game::Mix(game::Lighten(look.jersey, 0.22f), game::Darken(look.jersey, 0.18f), 0.56f), 0.1f))
        << chest.r << " " << chest.g << " " << chest.b;
  }
}

TEST_F(RiderIconArtTest, SpritesAreSharedWhileHeldAndIndicesWrap) {
  const engine::Sprite a = RiderIconArt::Get(3);
  const engine::Sprite b = RiderIconArt::Get(3);
  ASSERT_TRUE(a);
  EXPECT_EQ(a.texture, b.texture);
  EXPECT_NE(RiderIconArt::Get(4).texture, a.texture);
  // With 20 portraits, 23 wraps to 3 and so does -17. The negative case needs its own check
  // because the remainder operator in C++ keeps the sign, so -17 % 20 is -17 and no valid index.
  EXPECT_EQ(RiderIconArt::Get(23).texture, a.texture);
  EXPECT_EQ(RiderIconArt::Get(-17).texture, a.texture);
  EXPECT_EQ(a.texture->width(), RiderIconArt::kSize);
  EXPECT_EQ(a.texture->height(), RiderIconArt::kSize);
  // Drawing index 20 must repeat portrait 0 pixel for pixel, which also requires drawing to give
  // the same result each time.
  EXPECT_EQ(RiderIconArt::Draw(20).pixels(), pictures_[0].pixels());
}

}  // namespace
