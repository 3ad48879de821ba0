#include "art/TerrainDrawable.hpp"

#include <vector>

#include "ArtTestSupport.hpp"
#include "art/ThemePalette.hpp"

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

namespace {

// Where the body's cells meet (every 4 m) no line of background may show, at any zoom.
TEST_F(TerrainArt, CellSeamsAreClosed) {
  const std::vector<Vector2> track{{-100, 0}, {-30, 0.5f}, {0, 0.2f}, {30, 1.0f}, {100, 0}};
  for (float size : {2.0f, 3.3f, 5.5f, 8.0f}) {
    const std::string name = "Seams" + std::to_string(size);
    engine_->RegisterScene(name, [&](Scene& s) {
      auto& cam = MakeCamera(s, 1.3f, -3.0f, size);
      cam.backgroundColor = Color::Hex(0xFF00FF);
      s.CreateObject("Ground").AddComponent<TerrainDrawable>(track, LevelTheme::jungle);
    });
    engine_->LoadSceneNow(name);
    renderer_->RenderNow();
    int background = 0;
    for (int y = height_ / 2 + 10; y < height_; ++y)
      for (int x = 0; x < width_; ++x) background += arttest::Near(renderer_->ReadPixel(x, y), Color::Hex(0xFF00FF), 0.05f);
    EXPECT_EQ(background, 0) << "zoom " << size;
  }
}

}  // namespace

namespace {

// Where the band's picture repeats, the body must not show through a crack.
TEST_F(TerrainArt, TheBandHasNoCracksWhereItsPictureRepeats) {
  const std::vector<Vector2> track{{-200, 0}, {200, 0}};
  for (float size : {2.0f, 4.0f, 5.5f, 7.0f}) {
    const std::string name = "Band" + std::to_string(size);
    engine_->RegisterScene(name, [&](Scene& s) {
      MakeCamera(s, 0.37f, 0, size);
      s.CreateObject("Ground").AddComponent<TerrainDrawable>(track, LevelTheme::jungle);
    });
    engine_->LoadSceneNow(name);
    renderer_->RenderNow();
    const ThemePalette& pal = ThemePalette::For(LevelTheme::jungle);
    const int row = height_ / 2 + static_cast<int>(0.12f * static_cast<float>(height_) / (2.0f * size));
    int soil = 0;
    for (int x = 0; x < width_; ++x) soil += arttest::Near(renderer_->ReadPixel(x, row), pal.trackTop, 0.12f) ? 1 : 0;
    EXPECT_EQ(soil, 0) << "zoom " << size;
  }
}

}  // namespace
