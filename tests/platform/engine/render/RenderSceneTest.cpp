/*
 * Builds small scenes of cameras, drawables and screen layers, renders them headless and reads
 * single pixels back to check placement, order, culling, clearing and texture upload. Positions
 * are worked out from the camera's size, so the expected pixels depend on the picture size that
 * the fixture sets. The clear colour differs from the shapes' colours, which lets a sky pixel
 * prove that nothing was drawn there. Frame counts, statistics and the log cover what pixels
 * cannot show.
 */
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <string>

#include "platform/engine/Log.hpp"
#include "platform/engine/render/FontLibrary.hpp"
#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/SpriteRenderer.hpp"
#include "platform/engine/render/Texture.hpp"
#include "platform/engine/render/RenderTestSupport.hpp"

using namespace engine;
using rendertest::ColorRect;
using rendertest::LambdaDrawable;
using rendertest::LambdaLayer;
using rendertest::PixelIs;

namespace {

const Color kSky = Color::Hex(0x5EB6F0);
const Color kRed = Color::Hex(0xE04848);
const Color kGreen = Color::Hex(0x5BBF3A);
const Color kBlue = Color::Hex(0x2D9CDB);
const Color kPanel = Color::Hex(0x14213D);

class RenderScene : public rendertest::RenderFixture {
 protected:
  // The helpers and the literal pixel positions in these tests hold only for this size: 360 rows
  // over 2 x 5 units give 36 pixels a unit, and the origin falls on (320, 180).
  void SetUp() override {
    width_ = 640;
    height_ = 360;
    RenderFixture::SetUp();
  }
  // World (x, y) to the target pixel under a camera at the origin with orthographicSize 5 (36 px a unit).
  static int PX(float x) { return static_cast<int>(320 + 36 * x); }
  // Subtracts because target rows count downwards: y = 2 gives row 108, above the middle row 180.
  static int PY(float y) { return static_cast<int>(180 - 36 * y); }
};

// One picture holds every kind of shape, each in its own place. The step alone must render
// nothing; the screenshot then renders the single frame that both the pixel reads and the PNG
// comparison look at.
TEST_F(RenderScene, HeadlessScreenshotShowsEveryKindOfDrawingWhereItBelongs) {
  MakeCamera(0, 0, 5, kSky);
  // A concave L: its notch must stay sky.
  Add<LambdaDrawable>("Polygon", {0, 0, 0}, [](RenderContext& c) {
    // The upright covers x -8 to -7 up to y 0, the foot x -8 to -5 up to y -3. So (-6, -1) lies in
    // the notch, while (-6, -3.5) lies in the foot.
    std::vector<Vector2> l{{-8, -4}, {-5, -4}, {-5, -3}, {-7, -3}, {-7, 0}, {-8, 0}};
    c.FillPolygon(l, kRed);
  });
  Add<LambdaDrawable>("Circle", {-3, 2, 0}, [](RenderContext& c) { c.FillCircle({0, 0}, 1.5f, kGreen); });
  Add<LambdaDrawable>("Gradient", {0, 0, 0}, [](RenderContext& c) {
    c.FillGradientRect({0, -4, 3, 4}, Color::white(), Color::black());
  });
  // A 2x2 texture: red top-left, green top-right, blue bottom-left, white bottom-right.
  TextureHandle quad = Texture::Create(2, 2, {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFFFFFFu}, FilterMode::Point);
  // At one texture pixel a unit and a centred pivot the sprite covers x 4 to 6 and y 1 to 3, so
  // the reads below at 4.5 and 5.5 hit the middle of each texel.
  Add<SpriteRenderer>("Sprite", {5, 2, 0}, Sprite::Create(quad, {}, {0.5f, 0.5f}, 1.0f));
  // World text, white over a dark box.
  Add<LambdaDrawable>("WorldText", {0, 3, 0}, [](RenderContext& c) {
    // Relative to the object at y 3, so in the world the box covers x -0.5 to 4.5 and y 2.2 to
    // 3.8, the area scanned for bright pixels further down.
    c.FillRect({-0.5f, -0.8f, 5.0f, 1.6f}, kPanel);
    TextStyle style;
    style.face = FontFace::Title;
    style.size = 1.2f;
    c.DrawText(style, "DIRT", {-0.5f, -0.8f, 5.0f, 1.6f}, TextAnchor::MiddleCenter, Color::white());
  });
  // Screen space: a rounded panel at the bottom-right, in pixels with y up.
  LambdaLayer layer(0, [](RenderContext& c) { c.FillRoundedRect({500, 20, 120, 60}, 24, kBlue); });

  Step();
  EXPECT_EQ(renderer_->framesRendered(), 0u) << "headless renders only when asked";
  auto dir = std::filesystem::path(::testing::TempDir()) / "render_scene";
  // The folder has to exist first: a screenshot into a missing one fails, as the last test shows.
  std::filesystem::create_directories(dir);
  auto png = (dir / "scene.png").string();
  ASSERT_TRUE(renderer_->SaveScreenshot(png));
  EXPECT_EQ(renderer_->framesRendered(), 1u);

  EXPECT_TRUE(PixelIs(*renderer_, 5, 5, kSky));
  EXPECT_TRUE(PixelIs(*renderer_, PX(-7.5f), PY(-1), kRed));
  EXPECT_TRUE(PixelIs(*renderer_, PX(-6), PY(-1), kSky)) << "the notch of the L is not filled";
  EXPECT_TRUE(PixelIs(*renderer_, PX(-6), PY(-3.5f), kRed));
  EXPECT_TRUE(PixelIs(*renderer_, PX(-3), PY(2), kGreen));
  // 1.3 along both axes is about 1.84 from the centre, outside the radius of 1.5 but inside the
  // square around the circle.
  EXPECT_TRUE(PixelIs(*renderer_, PX(-3 + 1.3f), PY(2 + 1.3f), kSky)) << "a circle, not a square";
  // The ramp is 4 units high and the reads lie 0.3 from its ends, so an even ramp gives about
  // 0.925 near the top and 0.075 near the bottom.
  Color high = renderer_->ReadPixel(PX(1.5f), PY(-0.3f)), low = renderer_->ReadPixel(PX(1.5f), PY(-3.7f));
  EXPECT_GT(high.r, 0.85f);
  EXPECT_LT(low.r, 0.15f);
  // The text box, added later, overlaps the sprite up to x 4.5, which is pixel column 482. This
  // read takes the first column past the box, so widening the box would hide the red texel.
  EXPECT_TRUE(PixelIs(*renderer_, PX(4.5f), PY(2.5f), Color::red())) << "the texture's top-left is at the top-left";
  EXPECT_TRUE(PixelIs(*renderer_, PX(5.5f), PY(2.5f), Color(0, 1, 0)));
  EXPECT_TRUE(PixelIs(*renderer_, PX(4.5f), PY(1.5f), Color(0, 0, 1)));
  EXPECT_TRUE(PixelIs(*renderer_, PX(5.5f), PY(1.5f), Color::white()));
  // Rounded panel: solid in the middle, the very corner left uncovered.
  EXPECT_TRUE(PixelIs(*renderer_, 560, 360 - 50, kBlue));
  // In picture rows the panel runs from 280 to 340. These two pixels sit just inside its left
  // corners, roughly 32 pixels from the centre of an arc of radius 24, so rounding must leave them
  // bare.
  EXPECT_TRUE(PixelIs(*renderer_, 501, 360 - 21, kSky));
  EXPECT_TRUE(PixelIs(*renderer_, 501, 360 - 79, kSky));

  // The title font may be absent on the machine running the tests, so the text is checked only
  // where it can be loaded.
  if (FontLibrary::Get().Available(FontFace::Title)) {
    int bright = 0;
    for (int y = PY(3.8f); y < PY(2.2f); ++y)
      for (int x = PX(-0.5f); x < PX(4.5f); ++x)
        if (renderer_->ReadPixel(x, y).r > 0.9f) ++bright;
    EXPECT_GT(bright, 200) << "the text was drawn";
    EXPECT_TRUE(PixelIs(*renderer_, PX(-0.4f), PY(2.3f), kPanel)) << "and only inside its box";
  }

  // The PNG holds the same pixels.
  SDL_Surface* loaded = IMG_Load(png.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // Converted to one known 32-bit layout, because the loader may return the PNG in another.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(argb, nullptr);
  EXPECT_EQ(argb->w, 640);
  EXPECT_EQ(argb->h, 360);
  auto at = [&](int x, int y) {
    // Rows are stepped by pitch, which may be larger than width x 4.
    std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch + x * 4);
    // Shifting out the alpha turns ARGB into RGBA with alpha set to full: 0xFFFF0000 becomes
    // 0xFF0000FF. The renderer's value gets the same full alpha below, so only colour is compared.
    return (p << 8) | 0xFFu;
  };
  EXPECT_EQ(at(PX(-3), PY(2)), renderer_->ReadPixelRGBA(PX(-3), PY(2)) | 0xFFu);
  EXPECT_EQ(at(PX(4.5f), PY(2.5f)), 0xFF0000FFu);
  SDL_FreeSurface(argb);
}

// Sorting keys for two overlapping rectangles, and whether A should cover B where they meet. A is
// always created first.
struct OrderCase {
  const char* name;
  int layerA, orderA;
  float zA;
  int layerB, orderB;
  float zB;
  bool aOnTop;
};

class RenderOrder : public rendertest::RenderFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RenderOrder, SortingLayerThenOrderThenDepthThenCreation) {
  const OrderCase& c = GetParam();
  MakeCamera(0, 0, 5, kSky);
  auto& a = Add<ColorRect>("A", {0, 0, c.zA}, Rect{-2, -2, 4, 4}, kRed);
  a.sortingLayer = c.layerA;
  a.sortingOrder = c.orderA;
  auto& b = Add<ColorRect>("B", {0, 0, c.zB}, Rect{-1, -1, 4, 4}, kBlue);
  b.sortingLayer = c.layerB;
  b.sortingOrder = c.orderB;
  Step();
  // At 320 x 180 a unit is 18 pixels, so this reads (0.5, 0.5), where both rectangles lie. The
  // read below is near (-1.67, -1.67), which only A reaches.
  EXPECT_TRUE(PixelIs(*renderer_, 160 + 9, 90 - 9, c.aOnTop ? kRed : kBlue));
  // Where only one of them is, it shows whatever the order.
  EXPECT_TRUE(PixelIs(*renderer_, 160 - 30, 90 + 30, kRed));
}

// Where a stronger key is tested, the weaker one pulls the other way: OrderBeatsZ puts A at z 5
// behind B at -5 and still expects A on top, since its order is 1 against 0. With all keys equal,
// B wins as the later one. The names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    RenderCases, RenderOrder,
    ::testing::Values(OrderCase{"NearerZInFront", 0, 0, 0.0f, 0, 0, 1.0f, true},
                      OrderCase{"FartherZBehind", 0, 0, 2.0f, 0, 0, -1.0f, false},
                      OrderCase{"OrderBeatsZ", 0, 1, 5.0f, 0, 0, -5.0f, true},
                      OrderCase{"LayerBeatsOrder", 1, -10, 0.0f, 0, 10, 0.0f, true},
                      OrderCase{"TiesGoToTheLaterOne", 0, 0, 0.0f, 0, 0, 0.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderScene, ChildrenDrawAtTheirWorldTransformAndInactiveOnesDoNot) {
  MakeCamera(0, 0, 5, kSky);
  auto& parent = scene().CreateObject("Parent");
  parent.transform().localPosition = {2, 1, 0};
  parent.transform().localScale = {2, 2, 1};
  auto& child = scene().CreateObject("Child", &parent.transform());
  child.transform().localPosition = {1, 0, 0};  // world (4, 1), 2 units wide
  child.AddComponent<ColorRect>(Rect{-0.5f, -0.5f, 1, 1}, kRed);
  auto& hidden = scene().CreateObject("Hidden");
  hidden.AddComponent<ColorRect>(Rect{-8, -4, 2, 2}, kGreen);
  hidden.SetActive(false);
  auto& off = scene().CreateObject("Disabled");
  off.AddComponent<ColorRect>(Rect{6, -4, 2, 2}, kGreen)->SetEnabled(false);
  renderer_->RenderNow();
  // The parent's scale doubles the child's offset and size, so it covers x 3 to 5 and y 0 to 2.
  // The reads at 4.9 and 5.1 bracket its right edge.
  EXPECT_TRUE(PixelIs(*renderer_, PX(4.9f), PY(1.9f), kRed));
  EXPECT_TRUE(PixelIs(*renderer_, PX(5.1f), PY(1), kSky));
  EXPECT_TRUE(PixelIs(*renderer_, PX(-7), PY(-3), kSky));
  EXPECT_TRUE(PixelIs(*renderer_, PX(7), PY(-3), kSky));
}

TEST_F(RenderScene, DrawablesOutsideTheViewAreCulledAndCountedNotDrawn) {
  MakeCamera(0, 0, 5, kSky);
  Add<ColorRect>("Seen", {0, 0, 0}, Rect{-1, -1, 2, 2}, kRed);
  // The view reaches 5 x 640 / 360, about 8.9 units, to either side, so rectangles at x 100 and
  // beyond are well outside it.
  for (int i = 0; i < 5; ++i) Add<ColorRect>("Far", {100.0f + static_cast<float>(i), 0, 0}, Rect{-1, -1, 2, 2}, kRed);
  renderer_->RenderNow();
  EXPECT_EQ(renderer_->lastStats().drawables, 1);
  EXPECT_EQ(renderer_->lastStats().culled, 5);
}

TEST_F(RenderScene, CamerasDrawInDepthOrderOverlaysKeepWhatIsBelowAndMasksPickLayers) {
  auto& main = MakeCamera(0, 0, 5, kSky);
  // A mask has one bit for each object layer: bit 0 takes in the world rectangle, and bit 5 on the
  // overlay matches the layer given to Ui.
  main.cullingMask = 1u << 0;
  auto& overlayObj = scene().CreateObject("Overlay");
  // Placed at x 100, away from the world rectangle, so the Ui object at x 100 appears in the
  // middle of the overlay's own half: 320 + 320 / 2 = 480.
  overlayObj.transform().localPosition = {100, 0, -10};
  auto* overlay = overlayObj.AddComponent<Camera>();
  overlay->depth = 1;
  overlay->clearFlags = CameraClearFlags::Depth;
  overlay->cullingMask = 1u << 5;
  overlay->orthographicSize = 5;
  overlay->rect = {0.5f, 0, 0.5f, 1};  // the right half of the screen
  auto& world = Add<ColorRect>("World", {0, 0, 0}, Rect{-1, -1, 2, 2}, kRed);
  (void)world;
  auto& ui = Add<ColorRect>("Ui", {100, 0, 0}, Rect{-1, -1, 2, 2}, kGreen);
  ui.gameObject()->layer = 5;
  renderer_->RenderNow();
  EXPECT_TRUE(PixelIs(*renderer_, PX(-0.5f), PY(0), kRed)) << "the main camera sees layer 0";
  EXPECT_TRUE(PixelIs(*renderer_, 480, 180, kGreen)) << "the overlay draws layer 5 in the middle of its half";
  EXPECT_TRUE(PixelIs(*renderer_, 600, 20, kSky)) << "the overlay clears nothing";
  EXPECT_EQ(Camera::main(), &main);
  EXPECT_EQ(Camera::allCameras().size(), 2u);
  EXPECT_EQ(Camera::allCameras().front(), &main);
}

TEST_F(RenderScene, ScreenLayersDrawAfterTheWorldInSortingOrder) {
  MakeCamera(0, 0, 5, kSky);
  Add<ColorRect>("World", {0, 0, -100}, Rect{-10, -10, 20, 20}, kRed);
  // Nothing hands the layers to the renderer here; they only have to be alive when the frame is
  // rendered. The top one is created first, so it is the sorting order that puts it above the
  // other where they overlap, from 50 to 100.
  LambdaLayer top(10, [](RenderContext& c) { c.FillRect({0, 0, 100, 100}, kGreen); });
  LambdaLayer bottom(-5, [](RenderContext& c) { c.FillRect({50, 50, 100, 100}, kBlue); });
  LambdaLayer hidden(99, [](RenderContext& c) { c.FillRect({0, 0, 640, 360}, Color::black()); });
  hidden.visible = false;
  renderer_->RenderNow();
  EXPECT_TRUE(PixelIs(*renderer_, 75, 360 - 75, kGreen));
  EXPECT_TRUE(PixelIs(*renderer_, 125, 360 - 125, kBlue));
  EXPECT_TRUE(PixelIs(*renderer_, 300, 100, kRed));
  EXPECT_EQ(renderer_->width(), 640);
}

// Throws with a transform and a clip still pushed, so that the renderer has to restore both
// itself.
class ThrowingDrawable : public Drawable {
 public:
  void Draw(RenderContext& c) override {
    c.PushTransform(Affine2{100, 0, 0, 100, 0, 0});
    c.PushClipRect({0, 0, 0.001f, 0.001f});
    throw std::runtime_error("paint spilled");
  }
};

TEST_F(RenderScene, ADrawableThatThrowsIsLoggedAndTheRestOfTheFrameStillDraws) {
  MakeCamera(0, 0, 5, kSky);
  // The larger z puts it behind Good, so it draws first and anything it left pushed would spoil
  // Good.
  auto& bad = Add<ThrowingDrawable>("Bad", {0, 0, 1});
  (void)bad;
  Add<ColorRect>("Good", {0, 0, 0}, Rect{-1, -1, 2, 2}, kRed);
  renderer_->RenderNow();
  EXPECT_TRUE(Logged("paint spilled"));
  EXPECT_TRUE(PixelIs(*renderer_, PX(0), PY(0), kRed)) << "transform and clip were unwound";
}

TEST_F(RenderScene, RenderEveryFrameDrawsEachFrameAndTexturesAreFreedWhenTheirLastUserGoes) {
  renderer_->renderEveryFrame = true;
  MakeCamera(0, 0, 5, kSky);
  auto& obj = scene().CreateObject("Sprite");
  // The texture handle is a temporary that ends up held by the sprite alone; a local copy would
  // keep the texture in use after the sprite is cleared.
  auto* sr = obj.AddComponent<SpriteRenderer>(Sprite::Create(Pixmap(8, 8, kRed).ToTexture(), {}, {0.5f, 0.5f}, 8));
  Step(3);
  EXPECT_EQ(renderer_->framesRendered(), 3u);
  EXPECT_EQ(renderer_->uploadedTextures(), 1u);
  EXPECT_TRUE(PixelIs(*renderer_, PX(0), PY(0), kRed));
  sr->sprite = {};
  // The upload count is checked after one more rendered frame, not straight after the sprite is
  // cleared.
  Step();
  EXPECT_EQ(renderer_->uploadedTextures(), 0u);
}

TEST_F(RenderScene, ChangedTexturePixelsAreUploadedAgain) {
  MakeCamera(0, 0, 5, kSky);
  TextureHandle t = Pixmap(4, 4, kRed).ToTexture();
  Add<SpriteRenderer>("S", {0, 0, 0}, Sprite::Create(t, {}, {0.5f, 0.5f}, 2));
  // This first frame uploads the red pixels, so the green ones can only appear if the same texture
  // is uploaded a second time.
  renderer_->RenderNow();
  EXPECT_TRUE(PixelIs(*renderer_, PX(0), PY(0), kRed));
  t->SetPixels(Pixmap(4, 4, kGreen).pixels());
  renderer_->RenderNow();
  EXPECT_TRUE(PixelIs(*renderer_, PX(0), PY(0), kGreen));
}

TEST_F(RenderScene, SpritesFlipAroundTheirPivotAndReportTheirBounds) {
  MakeCamera(0, 0, 5, kSky);
  TextureHandle quad = Texture::Create(2, 1, {0xFF0000FFu, 0x0000FFFFu}, FilterMode::Point);
  auto& s = Add<SpriteRenderer>("S", {0, 0, 0}, Sprite::Create(quad, {}, {0, 0}, 1));
  s.flipX = true;  // now spans x -2..0, blue on the left
  renderer_->RenderNow();
  EXPECT_TRUE(PixelIs(*renderer_, PX(-1.5f), PY(0.5f), Color(0, 0, 1)));
  EXPECT_TRUE(PixelIs(*renderer_, PX(-0.5f), PY(0.5f), Color::red()));
  Rect b;
  ASSERT_TRUE(s.GetWorldBounds(b));
  // The bounds follow the flip: x moves from 0 to -2, while the width stays a positive 2.
  EXPECT_FLOAT_EQ(b.x, -2);
  EXPECT_FLOAT_EQ(b.width, 2);
}

TEST_F(RenderScene, ScreenshotIntoAMissingFolderFailsWithALogLine) {
  MakeCamera(0, 0, 5, kSky);
  // Failure is reported by the return value and a log line, not by an exception.
  EXPECT_FALSE(renderer_->SaveScreenshot("/nonexistent-folder/x/shot.png"));
  EXPECT_TRUE(Logged("could not be written"));
}

}  // namespace
