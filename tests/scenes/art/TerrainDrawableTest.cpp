#include "scenes/art/TerrainDrawable.hpp"

#include <vector>

#include "ArtTestSupport.hpp"
#include "scenes/art/ThemePalette.hpp"

namespace {

using namespace engine;
using game::LevelTheme;
using game::TerrainDrawable;
using game::ThemePalette;

using TerrainArt = arttest::ArtFixture;

TEST_F(TerrainArt, SurfaceFollowsTheTrackAndRunsFlatBeyondItsEnds) {
  const std::vector<Vector2> track{{0, 1}, {4, 3}, {10, -2}};
  TerrainDrawable t(track, LevelTheme::jungle, 20.0f);
  EXPECT_FLOAT_EQ(t.SurfaceY(2), 2.0f);
  EXPECT_FLOAT_EQ(t.SurfaceY(7), 0.5f);
  EXPECT_FLOAT_EQ(t.SurfaceY(-15), 1.0f);
  EXPECT_FLOAT_EQ(t.SurfaceY(25), -2.0f);
  EXPECT_FLOAT_EQ(t.SurfaceY(-100), 1.0f);
}

TEST_F(TerrainArt, BodyIsCutIntoCellsThatTileTheGroundWithoutGapsOrOverlaps) {
  // A track with a cliff, a pit and long flats: every square metre under the surface is covered once.
  const std::vector<Vector2> track{{0, 0}, {5, 0.5f}, {6, 0.4f}, {6.2f, -6}, {13, -6}, {13.5f, 0}, {30, 2}};
  engine_->RegisterScene("T", [&](Scene& s) {
    MakeCamera(s, 15, 0, 30);  // sees all of it
    s.CreateObject("Ground").AddComponent<TerrainDrawable>(track, LevelTheme::desert, 8.0f)->depthBelowLowest = 10.0f;
  });
  engine_->LoadSceneNow("T");
  Step();
  renderer_->RenderNow();
  ASSERT_TRUE(renderer_->SaveScreenshot((ShotDir() / "terrain_cells.png").string()));
  auto* drawn = GameObject::Find("Ground")->GetComponent<TerrainDrawable>();
  EXPECT_EQ(drawn->cellsDrawn(), drawn->cellCount());
  EXPECT_FLOAT_EQ(drawn->bottom(), -16.0f);
  // Sampled every half metre under the surface: the body's colour everywhere, no background showing through.
  const ThemePalette& pal = ThemePalette::For(LevelTheme::desert);
  Camera* cam = Camera::main();
  int holes = 0;
  for (float x = -7.5f; x < 37.5f; x += 0.5f) {
    // The surface band runs down the walls of the pit; the body is what is checked.
    if ((x > 5.2f && x < 7.0f) || (x > 12.4f && x < 14.3f)) continue;
    for (float y = drawn->bottom() + 0.3f; y < drawn->SurfaceY(x) - 0.7f; y += 0.5f) {
      const Vector3 px = cam->WorldToScreenPoint({x, y, 0});
      const Color c = renderer_->ReadPixel(static_cast<int>(px.x), renderer_->height() - 1 - static_cast<int>(px.y));
      // Body colours lie between the deep colour (grained darker) and the top colour.
      if (!(c.r <= pal.trackTop.r + 0.02f && c.r >= pal.trackDeep.r * 0.6f && c.g <= pal.trackTop.g + 0.02f)) {
        ++holes;
        ADD_FAILURE() << "not body at " << x << "," << y << ": " << c.r << "," << c.g << "," << c.b;
      }
    }
  }
  EXPECT_EQ(holes, 0);
}

TEST_F(TerrainArt, OnlyCellsInViewAreDrawn) {
  std::vector<Vector2> track;
  for (float x = 0; x <= 500; x += 2) track.push_back({x, std::sin(x * 0.1f)});
  engine_->RegisterScene("T", [&](Scene& s) {
    MakeCamera(s, 250, 0, 5);
    s.CreateObject("Ground").AddComponent<TerrainDrawable>(track, LevelTheme::snow);
  });
  engine_->LoadSceneNow("T");
  Step();
  renderer_->RenderNow();
  auto* t = GameObject::Find("Ground")->GetComponent<TerrainDrawable>();
  EXPECT_GT(t->cellCount(), 400);
  EXPECT_GT(t->cellsDrawn(), 0);
  EXPECT_LT(t->cellsDrawn(), 40);
  EXPECT_LT(renderer_->lastStats().triangles, 3000);
}

TEST_F(TerrainArt, TheSurfaceBandShowsTheThemesEdgeColourRightUnderTheLine) {
  for (LevelTheme theme : {LevelTheme::desert, LevelTheme::jungle, LevelTheme::snow}) {
    SCOPED_TRACE(game::ThemeName(theme));
    const std::vector<Vector2> track{{-50, 0}, {50, 0}};
    engine_->RegisterScene(game::ThemeName(theme), [&](Scene& s) {
      auto& cam = MakeCamera(s, 0, 0, 2);
      cam.backgroundColor = Color::Hex(0xFF00FF);
      s.CreateObject("Ground").AddComponent<TerrainDrawable>(track, theme);
    });
    engine_->LoadSceneNow(game::ThemeName(theme));
    Step();
    const ThemePalette& pal = ThemePalette::For(theme);
    // 180 px per metre: 0.1 m under the line is 18 px below the middle row; above the line, the sky colour.
    const Color band = renderer_->ReadPixel(640, 360 + 18);
    EXPECT_TRUE(arttest::Near(band, pal.edgeColor, 0.2f)) << band.r << "," << band.g << "," << band.b;
    EXPECT_TRUE(arttest::Near(renderer_->ReadPixel(640, 360 - 40), Color::Hex(0xFF00FF), 0.02f));
  }
}

}  // namespace
