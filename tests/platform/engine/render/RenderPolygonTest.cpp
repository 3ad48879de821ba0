/*
 * Draws filled polygons and ground bodies through a camera and reads pixels back to check fill,
 * edge strip, gradient and texture placement, then checks the triangulation below a surface on its
 * own. The drawing tests turn world positions into pixels by hand, so they depend on the 320x180
 * target and the camera size of 5 staying as they are.
 */
#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/PolygonRenderer.hpp"
#include "platform/engine/render/RenderTestSupport.hpp"
#include "platform/engine/render/Triangulator.hpp"

using namespace engine;
using rendertest::PixelIs;

namespace {

// The camera size is half the view's height, so 180 px cover 10 units, which gives 18 px each.
class RenderPolygon : public rendertest::RenderFixture {
 protected:
  // 18 px a unit; camera at the origin.
  static int PX(float x) { return static_cast<int>(160 + 18 * x); }
  // Pixel rows count downwards while world y goes up, hence the minus.
  static int PY(float y) { return static_cast<int>(90 - 18 * y); }
};

std::vector<Vector2> LongSurface() {
  std::vector<Vector2> s;
  for (float x = -500; x <= 500; x += 0.5f) s.push_back({x, 0.0f});
  return s;
}

TEST_F(RenderPolygon, AGroundBodyFillsBelowItsSurfaceWithAnEdgeOnTop) {
  MakeCamera(0, 0, 5, Color::Hex(0x5EB6F0));
  auto& obj = scene().CreateObject("Track");
  auto* track = obj.AddComponent<PolygonRenderer>();
  track->SetSurface(LongSurface(), -20);
  track->color = Color::Hex(0xC98A4B);
  track->edgeTexture = Pixmap(8, 8, Color::Hex(0xF2CD8A)).ToTexture();
  track->edgeWidth = 0.5f;
  // Half the strip lies on each side of the surface, from y = -0.25 to 0.25. Samples at 0.1 and
  // -0.1 therefore hit the edge, while those at 2 and -2 hit sky and body.
  track->edgeAlign = 0.5f;
  renderer_->RenderNow();
  EXPECT_TRUE(PixelIs(*renderer_, PX(1), PY(-2), Color::Hex(0xC98A4B)));
  EXPECT_TRUE(PixelIs(*renderer_, PX(1), PY(2), Color::Hex(0x5EB6F0)));
  EXPECT_TRUE(PixelIs(*renderer_, PX(1), PY(0.1f), Color::Hex(0xF2CD8A)));
  EXPECT_TRUE(PixelIs(*renderer_, PX(1), PY(-0.1f), Color::Hex(0xF2CD8A)));
  // Only the columns in view are sent: a handful of triangles, not two thousand.
  EXPECT_LT(renderer_->lastStats().triangles, 200);
}

TEST_F(RenderPolygon, ColourChangesAndGradientsShowOnTheNextFrame) {
  MakeCamera(0, 0, 5, Color::black());
  auto& obj = scene().CreateObject("Hill");
  auto* hill = obj.AddComponent<PolygonRenderer>();
  hill->SetPolygon({{-4, -4}, {4, -4}, {4, 4}, {-4, 4}});
  hill->SetColor(Color::red());
  renderer_->RenderNow();
  EXPECT_TRUE(PixelIs(*renderer_, PX(0), PY(0), Color::red()));
  // The fields are written directly, without SetColor, and must still show. The shape spans y from
  // -4 to 4, so the sample at 3.5 is about 94 % of the way to white and the one at -3.5 about 6 %.
  hill->gradient = true;
  hill->color = Color::white();
  hill->bottomColor = Color::black();
  renderer_->RenderNow();
  EXPECT_GT(renderer_->ReadPixel(PX(0), PY(3.5f)).r, 0.85f);
  EXPECT_LT(renderer_->ReadPixel(PX(0), PY(-3.5f)).r, 0.15f);
}

TEST_F(RenderPolygon, TheEdgeTextureStaysPutWhenTheCameraMoves) {
  // A texture of two halves, dark then light, repeating every unit along the surface.
  Pixmap p(8, 4);
  p.FillRect(0, 0, 4, 4, Color::black());
  p.FillRect(4, 0, 4, 4, Color::white());
  auto& cam = MakeCamera(0, 0, 5, Color::Hex(0x808080));
  auto& obj = scene().CreateObject("Track");
  auto* track = obj.AddComponent<PolygonRenderer>();
  track->SetSurface(LongSurface(), -20);
  // Point filtering keeps the border between the halves hard, so samples a quarter unit from it
  // read pure black or white.
  track->edgeTexture = p.ToTexture(FilterMode::Point);
  track->edgeWidth = 1.0f;
  track->edgeLength = 1.0f;
  track->edgeAlign = 0.5f;
  // World x = 10.25 is in the dark half of a repeat, x = 10.75 in the light half, wherever the camera is.
  for (float camX : {10.0f, 12.3f, 37.7f}) {
    cam.transform().localPosition.x = camX;
    renderer_->RenderNow();
    int darkX = static_cast<int>(160 + 18 * (10.25f - camX)), lightX = static_cast<int>(160 + 18 * (10.75f - camX));
    // With the camera at 37.7 both points are off the left side. Moving them by 28 whole units,
    // 504 px, brings them to columns 170 and 179, in the same halves of a later repeat.
    if (darkX < 0 || lightX >= 320) {
      darkX += 18 * static_cast<int>(std::ceil(camX - 10.0f));
      lightX += 18 * static_cast<int>(std::ceil(camX - 10.0f));
    }
    EXPECT_LT(renderer_->ReadPixel(darkX, 90).r, 0.1f) << "camera at " << camX;
    EXPECT_GT(renderer_->ReadPixel(lightX, 90).r, 0.9f) << "camera at " << camX;
  }
}

TEST(RenderTriangulateBelow, ColumnsCoverTheAreaUnderTheSurface) {
  std::vector<Vector2> top{{0, 1}, {1, 2}, {3, 1}, {4, 3}};
  std::vector<Vector2> points;
  std::vector<int> indices;
  // Four surface points each get a partner at y = -1, making 8 points; the three columns between
  // them take two triangles each, 18 indices.
  Triangulator::TriangulateBelow(top, -1, points, indices);
  ASSERT_EQ(points.size(), 8u);
  ASSERT_EQ(indices.size(), 18u);
  float area = 0;
  for (std::size_t i = 0; i < indices.size(); i += 3) {
    Vector2 a = points[static_cast<std::size_t>(indices[i])], b = points[static_cast<std::size_t>(indices[i + 1])],
            c = points[static_cast<std::size_t>(indices[i + 2])];
    // The cross product is twice the signed area, positive for counter-clockwise corners, so half
    // of it is summed.
    float t = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    EXPECT_GT(t, 0) << "counter-clockwise";
    area += t / 2;
  }
  // Trapezoids: (2+3)/2*1 + (3+2)/2*2 + (2+4)/2*1.
  EXPECT_NEAR(area, 2.5f + 5.0f + 3.0f, 1e-4f);
}

}  // namespace
