/*
 * Checks how text is measured, laid out, cached and drawn, mostly by watching the font library's
 * count of rasterisations. That library is one shared instance, so the fixture clears its cache
 * before each test and puts its settings back afterwards. Some tests draw through a screen layer
 * and step frames, while others call the library directly. Without a body font on the machine the
 * tests are skipped.
 */
#include "platform/engine/render/FontLibrary.hpp"
#include "platform/engine/render/RenderTestSupport.hpp"

using namespace engine;
using rendertest::LambdaLayer;

namespace {

class RenderText : public rendertest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // Text cached by an earlier test would otherwise be found again and the counts below would
    // come out too low.
    FontLibrary::Get().ClearCache();
    if (!FontLibrary::Get().Available(FontFace::Body)) GTEST_SKIP() << "no body font on this system";
  }
  void TearDown() override {
    // Undoes what single tests change on the shared library: the title font's search paths and the
    // cache limits. It also runs after a skipped or failed test.
    FontLibrary::Get().SetSearchPaths(FontFace::Title, {});
    FontLibrary::Get().SetCacheLimits(768, 96u << 20);
    RenderFixture::TearDown();
  }
  TextStyle style;
};

TEST_F(RenderText, TheSameTextIsRasterisedOnceAcrossFramesWhateverItsColour) {
  // Makes each Step draw, so that five steps really ask for the text five times.
  renderer_->renderEveryFrame = true;
  float alpha = 1.0f;
  std::string text = "Coins: 120";
  float scale = 1.0f;
  // Captures by reference, so changing alpha, text or scale below takes effect in the next frame
  // without a new layer.
  LambdaLayer layer(0, [&](RenderContext& c) {
    c.PushTransform(Affine2{scale, 0, 0, scale, 0, 0});
    c.DrawText(style, text, {10, 10, 200, 40}, TextAnchor::MiddleLeft, Color(1, 1, 1, alpha));
    c.PopTransform();
  });
  // The counter is not reset between tests, so the checks compare against this starting value.
  const auto before = FontLibrary::Get().rasterizations();
  Step(5);
  EXPECT_EQ(FontLibrary::Get().rasterizations(), before + 1);
  alpha = 0.3f;  // a fade does not make a new picture
  Step(5);
  EXPECT_EQ(FontLibrary::Get().rasterizations(), before + 1);
  text = "Coins: 125";
  Step(3);
  EXPECT_EQ(FontLibrary::Get().rasterizations(), before + 2);
  scale = 2.0f;  // bigger on the target: rasterised again at the new size, not stretched
  Step(3);
  EXPECT_EQ(FontLibrary::Get().rasterizations(), before + 3);
  // Back to the first text at the first size. Three pictures exist by now: "Coins: 120", "Coins:
  // 125" and "Coins: 125" at double scale, so this one is found and the count stays at 3.
  scale = 1.0f;
  text = "Coins: 120";
  Step();
  EXPECT_EQ(FontLibrary::Get().rasterizations(), before + 3) << "still cached";
}

TEST_F(RenderText, LeastRecentlyUsedTextIsEvictedAtTheLimit) {
  FontLibrary& fonts = FontLibrary::Get();
  // Two entries at most, with the second limit set high enough not to interfere.
  fonts.SetCacheLimits(2, 1u << 30);
  const auto before = fonts.rasterizations();
  for (const char* t : {"one", "two", "three"}) {
    fonts.Layout(FontFace::Body, 20, t, 0, 0, 1);
    Step();  // entries used in the current frame are never evicted
  }
  // "three" pushed out "one", the oldest, so both of these are found and nothing is rasterised.
  fonts.Layout(FontFace::Body, 20, "three", 0, 0, 1);
  fonts.Layout(FontFace::Body, 20, "two", 0, 0, 1);
  EXPECT_EQ(fonts.rasterizations(), before + 3);
  Step();
  fonts.Layout(FontFace::Body, 20, "one", 0, 0, 1);
  EXPECT_EQ(fonts.rasterizations(), before + 4) << "'one' was evicted";
  // One above the limit of 2 is allowed, because entries used in the current frame stay until a
  // later one.
  EXPECT_LE(fonts.cachedEntries(), 3u);
}

TEST_F(RenderText, MeasuringDoesNotRasteriseAndWrapsAtTheWidth) {
  FontLibrary& fonts = FontLibrary::Get();
  const auto before = fonts.rasterizations();
  style.size = 40;
  Vector2 one = fonts.MeasureText(style, "Ride the dunes");
  EXPECT_GT(one.x, 100);
  EXPECT_NEAR(one.y, fonts.LineHeight(style), 0.5f);
  style.wrap = true;
  // At 60% of its full width the phrase cannot fit on one line but does fit on two, hence twice
  // the line height below.
  Vector2 wrapped = fonts.MeasureText(style, "Ride the dunes", one.x * 0.6f);
  EXPECT_LE(wrapped.x, one.x * 0.6f);
  EXPECT_NEAR(wrapped.y, 2 * fonts.LineHeight(style), 0.5f);
  Vector2 lines = fonts.MeasureText(style, "a\nb\nc");
  EXPECT_NEAR(lines.y, 3 * fonts.LineHeight(style), 0.5f);
  // A word too long for the line breaks inside it rather than spilling out.
  Vector2 longWord = fonts.MeasureText(style, "Supercalifragilistic", 100);
  EXPECT_LE(longWord.x, 100);
  EXPECT_GT(longWord.y, fonts.LineHeight(style));
  EXPECT_EQ(fonts.rasterizations(), before);
  // Sizes scale with the style size, so interface code can measure at any size.
  style.wrap = false;
  style.size = 20;
  Vector2 half = fonts.MeasureText(style, "Ride the dunes");
  // Half the size gives about half the width. The margin is 6% of the full width, since glyph
  // widths need not scale exactly.
  EXPECT_NEAR(half.x, one.x / 2, one.x * 0.06f);
}

TEST_F(RenderText, TextIsAlignedInItsBoxAndOutlinesSitBehindTheFill) {
  style.face = FontFace::BodyBold;
  style.size = 40;
  style.outlineWidth = 3;
  style.outlineColor = Color::black();
  LambdaLayer layer(0, [&](RenderContext& c) {
    c.FillRect({0, 0, 320, 180}, Color::Hex(0x808080));
    c.DrawText(style, "IIII", {0, 0, 320, 180}, TextAnchor::LowerRight, Color::white());
  });
  // Draws at once, without stepping the engine.
  renderer_->RenderNow();
  // Everything drawn sits in the bottom-right corner; the top-left stays grey.
  int white = 0, black = 0, strayTopLeft = 0;
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) {
      Color p = renderer_->ReadPixel(x, y);
      // The text should stay within x >= 200 and y >= 100, with y counted downwards from the top
      // here, unlike in the layer. A non-grey pixel elsewhere is misplaced.
      bool grey = rendertest::Near(p, Color::Hex(0x808080), 0.02f);
      if (!grey && (x < 200 || y < 100)) ++strayTopLeft;
      // The grey background is about 0.5, so these cut-offs pick out solid fill and solid outline;
      // blended edge pixels count as neither.
      if (p.r > 0.95f) ++white;
      if (p.r < 0.05f) ++black;
    }
  EXPECT_EQ(strayTopLeft, 0);
  EXPECT_GT(white, 50);
  EXPECT_GT(black, 50);
}

TEST_F(RenderText, NonLatinTextComesFromFallbackFaces) {
  FontLibrary& fonts = FontLibrary::Get();
  style.size = 30;
  // Devanagari and Arabic letters are not in Noto Sans itself; with fallbacks they have a width.
  Vector2 hindi = fonts.MeasureText(style, "\u0928\u092E\u0938\u094D\u0924\u0947");
  Vector2 arabic = fonts.MeasureText(style, "\u0645\u0631\u062D\u0628\u0627");
  EXPECT_GT(hindi.x, 20);
  EXPECT_GT(arabic.x, 20);
  // Mixes Latin and Devanagari in one string, which must still come out as a single line with a
  // picture.
  const TextBlock* block = fonts.Layout(FontFace::Body, 30, "Hi \u0928\u092E\u0938\u094D\u0924\u0947", 0, 0, 1);
  // Stops the test here on null, as the next checks read through the pointer.
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->lines.size(), 1u);
  EXPECT_TRUE(block->lines[0].fill);
}

TEST_F(RenderText, AMissingFontIsLoggedOnceAndItsTextIsSkipped) {
  FontLibrary& fonts = FontLibrary::Get();
  fonts.SetSearchPaths(FontFace::Title, {"/nonexistent/NoSuchFont.otf"});
  style.face = FontFace::Title;
  renderer_->renderEveryFrame = true;
  LambdaLayer layer(0, [&](RenderContext& c) {
    c.DrawText(style, "GO!", {0, 0, 300, 100}, TextAnchor::MiddleCenter, Color::white());
  });
  // Three frames ask for the missing font, yet a single warning is expected below.
  Step(3);
  EXPECT_FALSE(fonts.Available(FontFace::Title));
  EXPECT_EQ(fonts.MeasureText(style, "GO!"), Vector2{});
  int warnings = 0;
  for (auto& [type, line] : logLines_)
    if (line.find("not found") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
  // Layout returns null for a face that cannot be loaded, so callers have to check before using
  // the block.
  EXPECT_EQ(fonts.Layout(FontFace::Title, 30, "GO!", 0, 0, 1), nullptr);
  // Other faces still work.
  style.face = FontFace::Body;
  EXPECT_GT(fonts.MeasureText(style, "GO!").x, 0);
}

TEST_F(RenderText, MalformedUtf8IsDrawnWithoutCrashing) {
  // Three kinds of broken UTF-8: a two-byte lead (C3) with no continuation, bytes that cannot
  // occur in UTF-8 (FF, FE), and a three-byte sequence cut off after two (E2 82).
  const std::string bad = std::string("ok \xC3") + "\xFF\xFE" + "\xE2\x82" + " end";
  const TextBlock* block = FontLibrary::Get().Layout(FontFace::Body, 24, bad, 0, 0, 1);
  ASSERT_NE(block, nullptr);
  EXPECT_GT(block->width, 0);
  style.wrap = true;
  EXPECT_GT(FontLibrary::Get().MeasureText(style, bad, 40).y, 0);
}

}  // namespace
