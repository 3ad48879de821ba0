// Text masks tinted at draw time, byte-bounded caches that make evicted entries again, textures that drop their
// pixels once uploaded, and the renderer choice.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/engine/Log.hpp"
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

// A disc on a colour, painted again on demand; counts its paints.
struct Painted {
  int paints = 0;
  TextureHandle texture;
  Painted() {
    auto paint = [] { return Pixmap(64, 64, Color::Hex(0x30A050)).FillCircle(32, 32, 20, Color::Hex(0xF0E040)); };
    texture = paint().ToTexture();
    texture->SetRepaint([this, paint] {
      ++paints;
      return paint().pixels();
    });
  }
};

TEST_F(RenderCache, ATextureThatCanRepaintDropsItsPixelsOnceUploadedAndDrawsTheSameAfterItsUploadWasEvicted) {
  Painted a;
  const std::vector<std::uint32_t> painted = a.texture->pixels();
  const TextureHandle kept = Pixmap(64, 64, Color::Hex(0x2040E0)).ToTexture();  // nothing to remake it from
  const TextureHandle other = Pixmap(64, 64, Color::Hex(0xE04020)).ToTexture();
  bool showA = true;
  LambdaLayer layer(0, [&](RenderContext& ctx) {
    ctx.DrawSprite(showA ? a.texture : other, {10, 10, 64, 64});
    ctx.DrawSprite(kept, {100, 10, 64, 64});
  });
  const auto first = Frame();
  EXPECT_FALSE(a.texture->holdsPixels()) << "the renderer holds the picture";
  EXPECT_EQ(a.texture->byteSize(), 0u);
  EXPECT_TRUE(kept->holdsPixels());
  EXPECT_EQ(a.paints, 0);

  // Past a budget of one texture the picture not drawn goes; its pixels are painted again to go up again.
  renderer_->SetBudget({.keptPictureBytes = RenderBudget{}.keptPictureBytes, .uploadedBytes = 64 * 64 * 4});
  showA = false;
  Step();
  Frame();
  EXPECT_EQ(renderer_->uploadedTextures(), 2u) << "a is out";
  showA = true;
  Step();
  const std::string png = (std::filesystem::temp_directory_path() / "dirtline-dropped-pixels.png").string();
  ASSERT_TRUE(renderer_->SaveScreenshot(png));
  EXPECT_EQ(a.paints, 1);
  EXPECT_FALSE(a.texture->holdsPixels()) << "dropped again after the new upload";
  EXPECT_EQ(Differing(first, Pixels(*renderer_, width_, height_), 0), 0);
  SDL_Surface* shot = IMG_Load(png.c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(shot);
  ASSERT_NE(argb, nullptr);
  auto at = [&](int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch;
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    return p << 8;
  };
  auto shown = [&](int x, int y) { return first[static_cast<std::size_t>(y * width_ + x)] & 0xFFFFFF00u; };
  // The layer's y runs up from the bottom; the shot's rows run down from the top.
  const int disc = height_ - 42, ground = height_ - 12;
  EXPECT_EQ(at(42, disc), shown(42, disc)) << "the disc";
  EXPECT_EQ(at(12, ground), shown(12, ground)) << "its ground";
  EXPECT_NE(at(42, disc), at(12, ground));
  SDL_FreeSurface(argb);
  std::filesystem::remove(png);

  // Read back after the drop, the pixels are the painted ones.
  EXPECT_EQ(a.texture->GetPixel(32, 32), painted[32 * 64 + 32]);
  EXPECT_TRUE(a.texture->pixels() == painted);
  EXPECT_EQ(a.paints, 2);
  renderer_->SetBudget({});
}

TEST(TextureRepaint, OnlyWhatCanBeRemadeIsDroppedAndNewPixelsForgetTheOldRepaint) {
  Painted a;
  ASSERT_TRUE(a.texture->DropPixels());
  a.texture->SetPixels(std::vector<std::uint32_t>(64 * 64, 0x112233FFu));
  EXPECT_FALSE(a.texture->repaintable()) << "the repaint would bring back the old picture";
  EXPECT_FALSE(a.texture->DropPixels());
  EXPECT_EQ(a.texture->GetPixel(5, 5), 0x112233FFu);
  EXPECT_EQ(a.paints, 0);

  const TextureHandle mask = Texture::CreateMask(2, 2, {0, 64, 128, 255});
  mask->SetRepaint([] { return std::vector<std::uint32_t>(4); });
  EXPECT_FALSE(mask->repaintable()) << "masks keep their bytes: text lines are composed from them";
  EXPECT_FALSE(mask->DropPixels());
  EXPECT_EQ(mask->GetPixel(1, 0), 0xFFFFFF40u);

  // A repaint of the wrong size leaves the texture blank instead of reading past its pixels.
  Log::SetEcho(false);
  const TextureHandle wrong = Pixmap(4, 4, Color::white()).ToTexture();
  wrong->SetRepaint([] { return std::vector<std::uint32_t>(3, 0xFFFFFFFFu); });
  ASSERT_TRUE(wrong->DropPixels());
  EXPECT_EQ(wrong->GetPixel(3, 3), 0u);
  Log::SetEcho(true);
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
