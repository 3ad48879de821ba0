// Interface looks drawn again every frame come from kept pictures and text under a scale animation from a
// few rasterised sizes, and a turning branch from one turned picture; all must look as drawing them directly
// does and follow every change.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "UiTestSupport.hpp"
#include "platform/engine/render/FontLibrary.hpp"
#include "platform/engine/render/RenderTestSupport.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/render/Texture.hpp"
#include "platform/engine/ui/TurnAsPicture.hpp"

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
  const auto direct = Frame();                 // first sight: drawn directly
  Frame();                                     // seen again: its picture is made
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

// A disc of slices under a rim, drawn straight from shapes (no picture of its own: a picture lands on whole
// pixels, which would move it by up to a pixel against the branch's turned picture).
class Slices : public Graphic {
 public:
  void DrawGraphic(RenderContext& ctx, Rect rect) override {
    const Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    ctx.FillCircle(centre, rect.width / 2, Color::Hex(0x0B1226));
    const Color colours[] = {Color::Hex(0x2E8B57), Color::Hex(0xE0620A), Color::Hex(0x9B59D0)};
    for (int i = 0; i < 6; ++i)
      ctx.FillPie(centre, rect.width / 2 - 24, 90.0f + 60.0f * static_cast<float>(i), 60, colours[i % 3]);
    ctx.FillRing(centre, rect.width / 2 - 60, rect.width / 2 - 24, Color{1, 1, 1, 0.2f});
  }
};

class UiTurnAsPicture : public UiKeptLook {
 protected:
  void SetUp() override {
    UiKeptLook::SetUp();
    // Stripes behind, so a picture blended wrongly at its edge shows. Canvas units are three target pixels.
    for (int i = 0; i < 8; ++i) {
      GameObject& stripe = MakeRect("Stripe", *root_, {0, 0.5f}, {120, 1080}, {60.0f + 120.0f * i, 0});
      stripe.AddComponent<Image>(i % 2 ? Color::Hex(0x3A7BD5) : Color::Hex(0xF2C14E))->raycastTarget = false;
    }
    disc_ = &MakeRect("Disc", *root_, {0.5f, 0.5f}, {540, 540});
    disc_->AddComponent<Slices>()->raycastTarget = false;
    // An arrow-like sprite off centre, turned on its own: its direction shows any turn got wrong.
    std::vector<std::uint32_t> texels(16 * 8, 0xFFFFFFFFu);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 6; ++x) texels[static_cast<std::size_t>(y * 16 + x)] = 0xD03030FFu;
    GameObject& mark = MakeRect("Mark", *disc_, {0.5f, 0.5f}, {192, 96}, {60, 120});
    mark.transform().localEulerAngles.z = 30;
    mark_ = mark.AddComponent<Image>(Color::white());
    mark_->sprite = Sprite::Create(Texture::Create(16, 8, std::move(texels)));
    mark_->raycastTarget = false;
    GameObject& band = MakeRect("Band", *disc_, {0.5f, 0.5f}, {210, 42}, {-90, -120});
    band.AddComponent<Image>(Color{1, 1, 1, 0.6f})->raycastTarget = false;
    turn_ = disc_->AddComponent<TurnAsPicture>();
  }
  // Pixels of `b` with a colour channel outside the range that channel takes in `a` at and around the same
  // place, by more than `tolerance`: what a smooth resampling of `a`, or `a` a pixel off, never leaves.
  static int OutsideTheirNeighbourhood(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                                       int tolerance) {
    int n = 0;
    for (int y = 1; y + 1 < kHeight; ++y)
      for (int x = 1; x + 1 < kWidth; ++x) {
        bool outside = false;
        for (int shift : {8, 16, 24}) {
          int lo = 255, hi = 0;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int v =
                  static_cast<int>((a[static_cast<std::size_t>((y + dy) * kWidth + x + dx)] >> shift) & 0xFFu);
              lo = std::min(lo, v);
              hi = std::max(hi, v);
            }
          const int v = static_cast<int>((b[static_cast<std::size_t>(y * kWidth + x)] >> shift) & 0xFFu);
          outside = outside || v < lo - tolerance || v > hi + tolerance;
        }
        n += outside ? 1 : 0;
      }
    return n;
  }
  int Made() const { return renderer_->lastStats().picturesMade; }
  GameObject* disc_ = nullptr;
  Image* mark_ = nullptr;
  TurnAsPicture* turn_ = nullptr;
};

TEST_F(UiTurnAsPicture, LooksAsTheBranchDrawnTurnedAtAnyAngle) {
  for (float degrees : {0.0f, 30.0f, 90.0f, 217.0f, -123.4f}) {
    SCOPED_TRACE(degrees);
    disc_->transform().localEulerAngles.z = degrees;
    turn_->SetEnabled(false);
    Frame();
    const auto direct = Frame();
    turn_->SetEnabled(true);
    Frame();
    const auto turned = Frame();

    // Resampled, an edge may soften or sit up to a pixel off (SDL shades soft edges a little off the pixel
    // centres, and the picture turns that with it); anything turned the wrong way, misplaced or blended
    // wrongly differs over far more.
    EXPECT_LT(OutsideTheirNeighbourhood(direct, turned, 24), 60);
    EXPECT_LT(rendertest::Differing(direct, turned, 48), 1600);
  }
}

TEST_F(UiTurnAsPicture, ThePictureIsMadeOnceWhileOnlyTheAngleChangesAndAgainWhenTheLookChanges) {
  int made = 0;
  for (int frame = 0; frame < 20; ++frame) {
    disc_->transform().localEulerAngles.z = 7.3f * static_cast<float>(frame);
    Frame();
    made += Made();
  }
  EXPECT_EQ(made, 1);
  // A child's colour, and the branch's size on screen, are other looks.
  mark_->color = Color::Hex(0xFFD700);
  Frame();
  EXPECT_EQ(Made(), 1);
  Frame();
  EXPECT_EQ(Made(), 0);
  disc_->transform().localScale = {1.2f, 1.2f, 1};
  Frame();
  EXPECT_EQ(Made(), 1);
  disc_->transform().localEulerAngles.z = 100;
  Frame();
  EXPECT_EQ(Made(), 0);
}

}  // namespace
