// Text masks tinted at draw time, byte-bounded caches that make evicted entries again, and the renderer choice.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/render/FontLibrary.hpp"
#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/RenderTestSupport.hpp"
#include "platform/engine/render/RendererChoice.hpp"

using namespace engine;
using rendertest::Differing;
using rendertest::LambdaLayer;
using rendertest::Pixels;

namespace {

// The line's look as one straight-alpha picture, fill over outline: how text was drawn before masks.
TextureHandle Composed(const TextLine& line, Color fill, Color outline) {
  const Texture& f = *line.fill;
  const Texture* o = line.outline.get();
  const int w = o ? o->width() : f.width(), h = o ? o->height() : f.height();
  const int off = o ? (o->height() - f.height()) / 2 : 0;
  Pixmap pm(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float af = UnpackRGBA(f.GetPixel(x - off, y - off)).a;
      // The outline mask covers the fill: what it adds is the outline showing around it.
      const float cover = o ? std::max(af, UnpackRGBA(o->GetPixel(x, y)).a) : af;
      if (cover <= 0) continue;
      const float ao = (cover - af) * outline.a, a = af + ao;
      const auto mix = [&](float cf, float co) { return (cf * af + co * ao) / a; };
      pm.SetPixel(x, y, {mix(fill.r, outline.r), mix(fill.g, outline.g), mix(fill.b, outline.b), a});
    }
  return pm.ToTexture();
}

class RenderCache : public rendertest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    FontLibrary::Get().ClearCache();
  }
  void TearDown() override {
    FontLibrary::Get().SetCacheLimits(768, FontLibrary::kDefaultCacheBytes);
    FontLibrary::Get().ClearCache();
    RenderFixture::TearDown();
  }
  std::vector<std::uint32_t> Frame() {
    renderer_->RenderNow();
    return Pixels(*renderer_, width_, height_);
  }
};

struct TextLookCase {
  const char* name;
  Color fill, outline;
  float outlineWidth;
  bool shadow;
};

// A software renderer copies the line composed in its colours, at its own size or shrunk (a caption growing
// on screen takes coarse sizes); drawn into a kept picture the masks are drawn tinted, outline then fill.
TEST_F(RenderCache, TextFromMasksLooksLikeTheFillComposedOverTheOutlineInAnyColourAtItsSizeShrunkAndInAPicture) {
  if (!FontLibrary::Get().Available(FontFace::Title)) GTEST_SKIP() << "no title font on this system";
  const TextLookCase cases[] = {
      {"gold on navy", Color::Hex(0xFFD23F), Color::Hex(0x1B2A4A), 3, false},
      {"cyan on red, shadowed", Color::Hex(0x40E0F0), Color::Hex(0xC02020), 3, true},
      {"white, no outline", Color::white(), Color::black(), 0, false},
  };
  const Color ground{0.35f, 0.55f, 0.25f, 1};
  const std::string text = "Go 42";
  const float H = static_cast<float>(height_);
  enum Mode { OwnSize, Shrunk, InPicture };
  std::uint64_t pictureKey = 100;
  for (const Mode mode : {OwnSize, Shrunk, InPicture})
    for (const TextLookCase& c : cases) {
      const bool shrunk = mode == Shrunk;
      SCOPED_TRACE(std::string(c.name) + (shrunk ? ", shrunk" : mode == InPicture ? ", in a picture" : ""));
      TextStyle style;
      style.face = FontFace::Title;
      style.size = 40;
      style.outlineWidth = c.outlineWidth;
      style.outlineColor = c.outline;
      style.shadow = c.shadow;
      style.shadowOffset = {4, -4};
      style.coarseSizes = shrunk;
      const float px = shrunk ? 64.0f : 40.0f, k = 40.0f / px;  // raster pixels, local units a raster pixel
      const Rect box{20, H - 90, 260, 70};                      // upper-left anchored: the line starts at (20, top)
      bool masks = true;
      auto draw = [&](RenderContext& ctx) {
        if (masks) {
          ctx.DrawText(style, text, box, TextAnchor::UpperLeft, c.fill);
          return;
        }
        const TextBlock* block = FontLibrary::Get().Layout(FontFace::Title, px, text, 0, c.outlineWidth / k, 1);
        ASSERT_TRUE(block && !block->lines.empty());
        const TextLine& line = block->lines[0];
        const Texture& shape = line.outline ? *line.outline : *line.fill;
        const float w = static_cast<float>(shape.width()) * k, h = static_cast<float>(shape.height()) * k;
        const float pad = block->outlinePx * k;
        const Rect rect{box.x - pad, box.y + box.height + pad - h, w, h};
        if (c.shadow) {
          const Color sc = style.shadowColor.WithAlpha(1);
          ctx.DrawSprite(Composed(line, sc, sc), {rect.x + 4, rect.y - 4, w, h}, Color(1, 1, 1, style.shadowColor.a));
        }
        ctx.DrawSprite(Composed(line, c.fill, c.outline), rect);
      };
      LambdaLayer layer(0, [&](RenderContext& ctx) {
        ctx.FillRect({0, 0, static_cast<float>(width_), H}, ground);
        if (mode == InPicture)
          ctx.DrawThroughPicture(
              pictureKey, {0, 0, static_cast<float>(width_), H}, [&] { draw(ctx); }, true);
        else
          draw(ctx);
      });
      const auto drawn = Frame();
      masks = false;
      ++pictureKey;
      const auto composed = Frame();
      ++pictureKey;
      // Shrunk, the picture may land a pixel row apart; in a picture the layers are blended into a clear start,
      // rounded at each: glyph edges differ a little.
      EXPECT_LE(Differing(drawn, composed, mode == OwnSize ? 4 : 40), mode == OwnSize ? 0 : 12);
      EXPECT_GT(Differing(drawn, std::vector<std::uint32_t>(drawn.size(), PackRGBA(ground)), 40), 200)
          << "the text was drawn";
    }
}

TEST_F(RenderCache, TextEvictedPastTheLimitIsRasterisedAgainAndLooksTheSame) {
  if (!FontLibrary::Get().Available(FontFace::Body)) GTEST_SKIP() << "no body font on this system";
  FontLibrary& fonts = FontLibrary::Get();
  TextStyle style;
  style.outlineWidth = 2;
  const char* text = "Lap 1/3";
  LambdaLayer layer(0, [&](RenderContext& ctx) {
    ctx.DrawText(style, text, {10, 10, 300, 60}, TextAnchor::MiddleLeft, Color::Hex(0xFFD23F));
  });
  const auto first = Frame();
  const std::size_t oneLine = fonts.cachedBytes();
  ASSERT_GT(oneLine, 0u);
  fonts.SetCacheLimits(768, oneLine);  // room for one line
  const auto before = fonts.rasterizations();
  text = "Lap 2/3";
  Step();
  Frame();
  Step();
  Frame();  // the first line was not drawn in this frame: it goes
  EXPECT_LE(fonts.cachedBytes(), oneLine + oneLine / 4);
  text = "Lap 1/3";
  Step();
  const auto again = Frame();
  EXPECT_EQ(fonts.rasterizations(), before + 2) << "made again when drawn";
  EXPECT_EQ(Differing(first, again, 0), 0);
}

TEST_F(RenderCache, UploadsAndKeptPicturesPastTheirBudgetGoLeastRecentlyDrawnFirstAndComeBackTheSame) {
  const TextureHandle a = Pixmap(64, 64, Color::Hex(0xE04020)).FillCircle(32, 32, 20, Color::white()).ToTexture();
  const TextureHandle b = Pixmap(64, 64, Color::Hex(0x2040E0)).ToTexture();
  int shown = 0;  // 0: a and its picture, 1: b and another picture
  // A translucent disc through a kept picture, lasting so it is made the first frame.
  auto disc = [](RenderContext& ctx, Color c) { ctx.FillCircle({0, 0}, 30, c.WithAlpha(0.6f)); };
  LambdaLayer layer(0, [&](RenderContext& ctx) {
    ctx.DrawSprite(shown == 0 ? a : b, {10, 10, 64, 64});
    ctx.PushTransform(Affine2{1, 0, 0, 1, 200, 90});
    const Color c = shown == 0 ? Color::Hex(0xF0C020) : Color::Hex(0x20C0F0);
    ctx.DrawThroughPicture(
        shown == 0 ? 11 : 12, {-32, -32, 64, 64}, [&] { disc(ctx, c); }, true);
    ctx.PopTransform();
  });
  const auto first = Frame();
  ASSERT_GT(renderer_->keptPictureBytes(), 0u) << "the software renderer keeps pictures";
  const std::size_t onePicture = renderer_->keptPictureBytes();
  renderer_->SetBudget({.keptPictureBytes = onePicture, .uploadedBytes = 64 * 64 * 4});
  shown = 1;
  for (int i = 0; i < 3; ++i) {
    Step();
    Frame();
    EXPECT_LE(renderer_->keptPictureBytes(), onePicture);
    EXPECT_LE(renderer_->uploadedBytes(), 64u * 64 * 4) << "no more than this frame drew";
  }
  EXPECT_EQ(renderer_->uploadedTextures(), 1u) << "a is out";
  shown = 0;
  Step();
  const auto again = Frame();
  EXPECT_EQ(Differing(first, again, 0), 0);
  EXPECT_LE(renderer_->keptPictureBytes(), onePicture);
  renderer_->SetBudget({});
}

struct PickCase {
  RendererOption option;
  const char* glRenderer;
  bool software;
  const char* reasonHas;
};

TEST(RendererChoice, SoftwareWhereOpenGLIsASoftwareRasteriserTheGpuElseAndAnAskedOneAlways) {
  const PickCase cases[] = {
      {RendererOption::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", true, "llvmpipe (LLVM 15.0.6, 256 bits), a software"},
      {RendererOption::Auto, "softpipe", true, "software rasteriser"},
      {RendererOption::Auto, "Mesa X11 Gallium 0.4 on swrast", true, "software rasteriser"},
      {RendererOption::Auto, "Software Rasterizer", true, "software rasteriser"},
      {RendererOption::Auto, "", true, "no OpenGL"},
      {RendererOption::Auto, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, "UHD Graphics 620"},
      {RendererOption::Auto, "NVIDIA GeForce RTX 3060/PCIe/SSE2", false, "NVIDIA"},
      {RendererOption::Auto, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false, "Radeon"},
      {RendererOption::Software, "NVIDIA GeForce RTX 3060/PCIe/SSE2", true, "asked for"},
      {RendererOption::OpenGL, "llvmpipe (LLVM 15.0.6, 256 bits)", false, "asked for"},
      {RendererOption::OpenGL, "", false, "asked for"},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.glRenderer);
    const RendererPick pick = PickRenderer(c.option, c.glRenderer);
    EXPECT_EQ(pick.software, c.software);
    EXPECT_NE(pick.reason.find(c.reasonHas), std::string::npos) << pick.reason;
  }
  EXPECT_EQ(ParseRendererOption("auto"), RendererOption::Auto);
  EXPECT_EQ(ParseRendererOption("Software"), RendererOption::Software);
  EXPECT_EQ(ParseRendererOption("opengl"), RendererOption::OpenGL);
  EXPECT_EQ(ParseRendererOption("vulkan"), std::nullopt);
  EXPECT_EQ(ParseRendererOption(""), std::nullopt);
}

}  // namespace
