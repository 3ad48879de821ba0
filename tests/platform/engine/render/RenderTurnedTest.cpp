// A picture turned by a quarter turn on the software renderer keeps its proportions and orientation.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "RenderTestSupport.hpp"
#include "platform/engine/render/Texture.hpp"

namespace {

using namespace engine;
using rendertest::LambdaLayer;

class RenderTurned : public rendertest::RenderFixture {
 protected:
  RenderTurned() { width_ = height_ = kWidth; }
  std::vector<std::uint32_t> Frame() {
    renderer_->RenderNow();
    return rendertest::Pixels(*renderer_, kWidth, kWidth);
  }
  static constexpr int kWidth = 200;
};

Affine2 Turn(float degrees, Vector2 at) {
  const float r = degrees * kDeg2Rad;
  return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), at.x, at.y};
}

// The box of the pixels that are not the black background.
PixelRect Covered(const std::vector<std::uint32_t>& px, int width) {
  int x0 = width, y0 = 1 << 20, x1 = -1, y1 = -1;
  for (std::size_t i = 0; i < px.size(); ++i) {
    if ((px[i] >> 8) == 0) continue;
    const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  return x1 < 0 ? PixelRect{} : PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST_F(RenderTurned, APictureTurnedByAQuarterTurnKeepsItsProportionsAndOrientation) {
  // 32 x 8 texels stretched over 64 x 16 local units, a colour to each quarter: the top left red, the top
  // right blue, the bottom left green, the bottom right white.
  std::vector<std::uint32_t> texels(32 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 32; ++x)
      texels[static_cast<std::size_t>(y * 32 + x)] =
          y < 4 ? (x < 16 ? 0xFF0000FFu : 0x0000FFFFu) : (x < 16 ? 0x00FF00FFu : 0xFFFFFFFFu);
  const TextureHandle texture = Texture::Create(32, 8, std::move(texels));
  const Color red(1, 0, 0, 1), blue(0, 0, 1, 1), green(0, 1, 0, 1), white(1, 1, 1, 1);
  struct Case {
    float degrees;
    int width, height;                                 // on the target
    Color topLeft, topRight, bottomLeft, bottomRight;  // the target's corners of the picture
  };
  const Case cases[] = {
      {0, 64, 16, red, blue, green, white},     {90, 16, 64, blue, white, red, green},
      {180, 64, 16, white, green, blue, red},   {270, 16, 64, green, red, white, blue},
      {-90, 16, 64, green, red, white, blue},   {450, 16, 64, blue, white, red, green},
      {90.5f, 17, 65, blue, white, red, green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    LambdaLayer layer(0, [&](RenderContext& ctx) {
      ctx.PushTransform(Turn(c.degrees, {100, 100}));
      ctx.DrawSprite(texture, {-32, -8, 64, 16});
      ctx.PopTransform();
    });
    const auto px = Frame();
    const PixelRect box = Covered(px, kWidth);
    EXPECT_NEAR(box.w, c.width, 1);
    EXPECT_NEAR(box.h, c.height, 1);
    // Three pixels in from each corner of the covered box.
    const int left = box.x + 3, right = box.x + box.w - 4, top = box.y + 3, bottom = box.y + box.h - 4;
    EXPECT_TRUE(rendertest::PixelIs(*renderer_, left, top, c.topLeft));
    EXPECT_TRUE(rendertest::PixelIs(*renderer_, right, top, c.topRight));
    EXPECT_TRUE(rendertest::PixelIs(*renderer_, left, bottom, c.bottomLeft));
    EXPECT_TRUE(rendertest::PixelIs(*renderer_, right, bottom, c.bottomRight));
  }
}

}  // namespace
