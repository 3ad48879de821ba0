#include "art/WheelDrawable.hpp"

#include "ArtTestSupport.hpp"
#include "art/BakedPicture.hpp"

namespace {

using namespace engine;
using game::BakedPicture;
using game::ShapeMesh;
using game::WheelDrawable;

using WheelArt = arttest::ArtFixture;

TEST_F(WheelArt, PicturesAreSharedPerKeyAndSizeBucketAndFreedWhenUnused) {
  const Rect area = WheelDrawable::Area(0.325f);
  auto build = [](ShapeMesh& m) { WheelDrawable::BuildMesh(m, 0.325f, false, Color::Hex(0xC9D1DA)); };
  TextureHandle a = BakedPicture::Picture("test-wheel", area, 64, build);
  TextureHandle b = BakedPicture::Picture("test-wheel", area, 60, build);
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b) << "sizes in one bucket share a picture";
  EXPECT_EQ(a->width(), 64);
  EXPECT_NE(a, BakedPicture::Picture("test-wheel", area, 128, build));
  EXPECT_NE(a, BakedPicture::Picture("test-wheel-2", area, 64, build));
  // Outside the tyre the picture is clear; the tyre at the wheel's edge is dark and opaque; between the
  // spokes the background shows through.
  EXPECT_EQ(a->GetPixel(0, 0) & 0xFF, 0u);
  const Color tyre = UnpackRGBA(a->GetPixel(4, 32));
  EXPECT_GT(tyre.a, 0.9f);
  EXPECT_LT(tyre.r, 0.2f);
  int open = 0, inside = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
      if (d < 12 || d > 16) continue;  // between the brake disc and the rim
      ++inside;
      open += (a->GetPixel(x, y) & 0xFF) < 60 ? 1 : 0;
    }
  EXPECT_GT(open, inside / 4) << "gaps between the spokes";
  const std::uint64_t id = a->id();
  a.reset();
  b.reset();
  EXPECT_NE(BakedPicture::Picture("test-wheel", area, 64, build)->id(), id) << "an unused picture is not kept";
}

TEST_F(WheelArt, WheelsShowInAFrameAndTurnWithTheirBody) {
  engine_->RegisterScene("Wheel", [&](Scene& s) {
    MakeCamera(s, 0, 0, 1.0f);
    s.CreateObject("Front").AddComponent<WheelDrawable>(0.325f, true);
    auto& r = s.CreateObject("Rear");
    r.transform().localPosition = {-0.8f, 0, 0};
    r.transform().localEulerAngles = {0, 0, 30};
    r.AddComponent<WheelDrawable>(0.325f, false);
  });
  engine_->LoadSceneNow("Wheel");
  Step();
  ASSERT_TRUE(renderer_->SaveScreenshot((ShotDir() / "wheels.png").string()));
  // 360 px per metre: the front tyre's right edge at 640 + 110.
  EXPECT_LT(renderer_->ReadPixel(640 + 112, 360).r, 0.25f);
  EXPECT_GT(renderer_->ReadPixel(640 + 140, 360).b, 0.5f) << "background past the tyre";
  // Turning the wheel changes what is drawn inside it (spokes and disc holes move).
  std::vector<Color> before;
  for (int x = 600; x < 680; x += 3) before.push_back(renderer_->ReadPixel(x, 330));
  GameObject::Find("Front")->transform().localEulerAngles = {0, 0, 11};
  Step();
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i)
    changed += arttest::Near(before[i], renderer_->ReadPixel(600 + 3 * static_cast<int>(i), 330), 0.05f) ? 0 : 1;
  EXPECT_GT(changed, 2);
}

}  // namespace
