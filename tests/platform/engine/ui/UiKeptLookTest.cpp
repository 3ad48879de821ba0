// Interface looks drawn again every frame come from kept pictures and text under a scale animation from a
// few rasterised sizes; both must look as drawing them directly does and follow every change.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "UiTestSupport.hpp"
#include "platform/engine/render/RenderTestSupport.hpp"
#include "platform/engine/render/FontLibrary.hpp"
#include "platform/engine/render/Renderer.hpp"

namespace {

using namespace engine;

class UiKeptLook : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Application::SetScreenSize(kWidth, kHeight);
    renderer_ = std::make_unique<Renderer>(kWidth, kHeight);
    engine_->AddModule(renderer_.get());
    Canvas& canvas = MakeCanvas();
    root_ = canvas.gameObject();
    auto& sky = scene().CreateObject("Sky", &root_->transform());
    sky.AddComponent<RectTransform>()->Stretch();
    auto* image = sky.AddComponent<Image>(Color::Hex(0x5EB6F0));
    image->raycastTarget = false;
  }
  void TearDown() override {
    engine_->RemoveModule(renderer_.get());
    UiFixture::TearDown();
    renderer_.reset();
  }
  void Render() {
    Step();
    renderer_->RenderNow();
  }
  std::vector<std::uint32_t> Frame() {
    Render();
    return rendertest::Pixels(*renderer_, kWidth, kHeight);
  }
  static int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int tolerance) {
    return rendertest::Differing(a, b, tolerance);
  }
  // A game button: rounded, gradient face on a darker lip, border and soft shadow.
  Image& DecoratedButton(Vector2 position) {
    GameObject& g = MakeRect("Button", *root_, {0.5f, 0.5f}, {300, 120}, position);
    auto* image = g.AddComponent<Image>(Color::Hex(0xFF8C1A));
    image->cornerRadius = 30;
    image->useGradient = true;
    image->gradientBottom = Color::Hex(0xE0620A);
    image->bottomEdge = 12;
    image->bottomEdgeColor = Color::Hex(0xA84A08);
    image->borderWidth = 4;
    image->borderColor = Color{1, 1, 1, 0.6f};
    image->shadowColor = Color{0, 0, 0, 0.4f};
    return *image;
  }
  Color PixelAt(int x, int y) { return renderer_->ReadPixel(x, y); }

  static constexpr int kWidth = 640, kHeight = 360;
  std::unique_ptr<Renderer> renderer_;
  GameObject* root_ = nullptr;
};

TEST_F(UiKeptLook, ADecoratedImageLooksTheSameFromItsKeptPictureAndFollowsChanges) {
  Image& button = DecoratedButton({-99, 21});  // on whole target pixels, where a kept picture lands too
  const auto direct = Frame();  // first sight: drawn directly
  Frame();                      // seen again: its picture is made
  const auto kept = Frame();
  // Five layers (shadow rings, lip, face, border) composited in the picture and then blended once round
  // differently from five blends in a row: a few levels along the soft edges, never more.
  EXPECT_EQ(Differing(direct, kept, 10), 0);

  button.color = Color::Hex(0x2D9CDB);  // a new colour is a new look, not the old picture
  button.useGradient = false;
  Frame();
  Frame();
  EXPECT_TRUE(rendertest::Near(PixelAt(kWidth / 2 - 33, kHeight / 2 - 10), Color::Hex(0x2D9CDB), 4.0f / 255.0f));

  // Moved: drawn where it is now, as the same look drawn there directly would be.
  button.rectTransform()->anchoredPosition = {120, -60};
  Frame();
  const auto moved = Frame();
  button.shadowColor = Color{0, 0, 0, 0.41f};  // a look never seen before is drawn directly
  const auto movedDirect = Frame();
  EXPECT_EQ(Differing(moved, movedDirect, 10), 0);
}

TEST_F(UiKeptLook, APulsingImageIsCopiedFromAFewPicturesAndLooksItsSizeThroughout) {
  Image& button = DecoratedButton({0, 0});
  GameObject& g = *button.gameObject();
  Frame();
  int copiedFrames = 0;
  for (int i = 0; i <= 60; ++i) {  // a pulse: up to 1.3 times its size and back
    const float s = 1.0f + 0.3f * std::sin(static_cast<float>(i) / 60.0f * 3.14159265f);
    g.transform().localScale = {s, s, 1};
    Render();
    if (renderer_->lastStats().triangles == 0) ++copiedFrames;
    if (i == 30) {
      // At its biggest: the face reaches as far as 1.3 times its half width, and no further.
      const int half = static_cast<int>(150.0f / 3.0f * 1.3f);
      EXPECT_TRUE(rendertest::Near(PixelAt(kWidth / 2 + half - 6, kHeight / 2), Color::Hex(0xFF8C1A), 40.0f / 255.0f));
      EXPECT_TRUE(rendertest::Near(PixelAt(kWidth / 2 + half + 6, kHeight / 2), Color::Hex(0x5EB6F0), 40.0f / 255.0f));
    }
  }
  EXPECT_GE(copiedFrames, 45) << "drawn layer by layer only when a new step of size first shows";
  // Still again: back to its exact picture, as drawn directly.
  g.transform().localScale = {1, 1, 1};
  for (int i = 0; i < 40; ++i) Render();
  const auto settled = Frame();
  button.shadowColor = Color{0, 0, 0, 0.41f};  // a new look: drawn directly this frame
  EXPECT_EQ(Differing(settled, Frame(), 10), 0);
}

TEST_F(UiKeptLook, TextUnderAScaleAnimationIsRasterisedAtAFewSizesAndExactlyOnceItHoldsStill) {
  if (!FontLibrary::Get().Available(FontFace::Title)) GTEST_SKIP() << "no title font on this system";
  FontLibrary::Get().ClearCache();
  GameObject& g = MakeRect("Caption", *root_, {0.5f, 0.5f}, {300, 160});
  auto* text = g.AddComponent<Text>("3");
  text->font = FontFace::Title;
  text->fontSize = 100;
  text->outlineWidth = 4;
  Render();
  const auto start = FontLibrary::Get().rasterizations();
  for (int i = 1; i <= 60; ++i) {  // grows to twice its size over a second
    const float s = 1.0f + static_cast<float>(i) / 60.0f;
    g.transform().localScale = {s, s, 1};
    Render();
  }
  const auto grown = FontLibrary::Get().rasterizations();
  EXPECT_LE(grown - start, 6u) << "rasterised at most frames of the animation";
  EXPECT_GE(grown - start, 2u);
  for (int i = 0; i < 40; ++i) Render();  // holds still: drawn at its own size once more, then cached
  const auto settled = FontLibrary::Get().rasterizations();
  EXPECT_EQ(settled, grown + 1);
  Render();
  EXPECT_EQ(FontLibrary::Get().rasterizations(), settled);
}

}  // namespace
