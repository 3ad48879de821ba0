#include <vector>

#include "ArtTestSupport.hpp"
#include "art/Backdrop.hpp"
#include "art/ThemePalette.hpp"

namespace {

using namespace engine;
using game::Backdrop;
using game::LevelTheme;
using game::ShapeMesh;
using game::ThemePalette;

using BackdropArt = arttest::ArtFixture;

std::vector<Vertex> Vertices(const ShapeMesh& m) {
  std::vector<Vertex> v;
  m.Resolve(0, v);
  return v;
}

// The highest point of a layer's pieces at local x, within `tolerance`.
float TopAt(const Backdrop::Layer& layer, float x, float tolerance = 0.01f) {
  float top = -1e9f;
  for (const ShapeMesh& piece : layer.chunks)
    for (const Vertex& v : Vertices(piece))
      if (std::fabs(v.position.x - x) < tolerance) top = std::max(top, v.position.y);
  return top;
}

TEST_F(BackdropArt, TheSameSeedGivesTheSameSceneryAndAnotherSeedOther) {
  for (LevelTheme theme : {LevelTheme::desert, LevelTheme::jungle, LevelTheme::snow}) {
    SCOPED_TRACE(game::ThemeName(theme));
    engine_->RegisterScene(game::ThemeName(theme), [&](Scene& s) {
      MakeCamera(s, 0, 0, 5);
      s.CreateObject("A").AddComponent<Backdrop>(theme, 7u);
      s.CreateObject("B").AddComponent<Backdrop>(theme, 7u);
      s.CreateObject("C").AddComponent<Backdrop>(theme, 8u);
    });
    engine_->LoadSceneNow(game::ThemeName(theme));
    renderer_->RenderNow();
    auto layersOf = [](const char* name) -> const std::vector<Backdrop::Layer>& {
      return GameObject::Find(name)->GetComponent<Backdrop>()->layers();
    };
    const auto &a = layersOf("A"), &b = layersOf("B"), &c = layersOf("C");
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GE(a.size(), 2u);
    bool differs = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i].chunks.size(), b[i].chunks.size());
      for (std::size_t k = 0; k < a[i].chunks.size(); ++k) {
        const auto va = Vertices(a[i].chunks[k]), vb = Vertices(b[i].chunks[k]);
        ASSERT_EQ(va.size(), vb.size());
        for (std::size_t n = 0; n < va.size(); ++n) ASSERT_EQ(va[n].position, vb[n].position);
      }
      differs = differs || TopAt(a[i], a[i].period * 0.5f, 0.3f) != TopAt(c[i], c[i].period * 0.5f, 0.3f);
    }
    EXPECT_TRUE(differs);
  }
}

TEST_F(BackdropArt, LayersRepeatSeamlesslyAndTheirPiecesMeet) {
  for (LevelTheme theme : {LevelTheme::desert, LevelTheme::jungle, LevelTheme::snow}) {
    SCOPED_TRACE(game::ThemeName(theme));
    engine_->RegisterScene(game::ThemeName(theme), [&](Scene& s) {
      MakeCamera(s, 0, 0, 5);
      s.CreateObject("A").AddComponent<Backdrop>(theme, 3u);
    });
    engine_->LoadSceneNow(game::ThemeName(theme));
    renderer_->RenderNow();
    for (const Backdrop::Layer& l : GameObject::Find("A")->GetComponent<Backdrop>()->layers()) {
      if (!l.fillBelow) continue;  // clouds float free
      // The silhouette's height where one repeat ends is where the next begins (within the width of the
      // crest lines drawn along it).
      EXPECT_NEAR(TopAt(l, 0.0f), TopAt(l, l.period), 0.05f);
      // Pieces share their boundary samples: no step where one piece hands over to the next.
      for (float x = l.chunkWidth; x < l.period; x += l.chunkWidth)
        EXPECT_GT(TopAt(l, x, 0.3f), l.floor) << "a gap in the silhouette at " << x;
    }
  }
}

TEST_F(BackdropArt, SkyFillsTheTopOfTheViewAndScenerySlidesSlowerThanTheWorld) {
  engine_->RegisterScene("Sky", [&](Scene& s) {
    auto& cam = MakeCamera(s, 0, 0, 5);
    cam.backgroundColor = Color::Hex(0xFF00FF);
    s.CreateObject("Back").AddComponent<Backdrop>(LevelTheme::jungle, 3u);
  });
  engine_->LoadSceneNow("Sky");
  renderer_->RenderNow();
  const ThemePalette& pal = ThemePalette::For(LevelTheme::jungle);
  int magenta = 0;
  for (int y = 0; y < height_; y += 8)
    for (int x = 0; x < width_; x += 8)
      magenta += arttest::Near(renderer_->ReadPixel(x, y), Color::Hex(0xFF00FF), 0.02f) ? 1 : 0;
  EXPECT_EQ(magenta, 0) << "the backdrop covers the whole view";
  EXPECT_TRUE(arttest::Near(renderer_->ReadPixel(1000, 0), pal.skyTop, 0.05f));
  auto* back = GameObject::Find("Back")->GetComponent<Backdrop>();
  EXPECT_GT(back->trianglesDrawn(), 0);
  // Moving the camera one metre moves the far layer by its parallax on screen, not by a metre: the frame
  // shifted by a whole metre does not match, the parallax's share of it nearly does.
  std::vector<Color> before;
  for (int x = 100; x < 1100; x += 10) before.push_back(renderer_->ReadPixel(x, 250));
  GameObject::Find("Main Camera")->transform().localPosition.x += 1.0f;
  Step();
  renderer_->RenderNow();
  const float pxPerMetre = static_cast<float>(height_) / 10.0f;
  int worldShift = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const int x = 100 + 10 * static_cast<int>(i) - static_cast<int>(pxPerMetre);
    worldShift += arttest::Near(before[i], renderer_->ReadPixel(x, 250), 0.01f) ? 1 : 0;
  }
  EXPECT_LT(worldShift, static_cast<int>(before.size()) * 9 / 10);
}

TEST_F(BackdropArt, GroundInViewStopsTheFillsAboveTheTrack) {
  auto render = [&](bool ground) {
    engine_->RegisterScene("G", [&](Scene& s) {
      MakeCamera(s, 0, 0, 5);
      auto* b = s.CreateObject("Back").AddComponent<Backdrop>(LevelTheme::desert, 3u);
      if (ground) b->SetGround({{-100, 1.0f}, {100, 1.0f}});
    });
    engine_->LoadSceneNow("G");
    renderer_->RenderNow();
    return renderer_->ReadPixel(640, 700);
  };
  EXPECT_FALSE(arttest::Near(render(false), Color::Hex(0x5EB6F0), 0.02f)) << "without ground the fill reaches down";
  // With the ground known, the flat fills stop short: the camera's clear colour shows under the ground line.
  const Color below = render(true);
  EXPECT_TRUE(arttest::Near(below, Color::Hex(0x5EB6F0), 0.02f)) << "nothing drawn under the ground line";
}

TEST_F(BackdropArt, BakedLayersLeaveNoSeamWhereOneRepeatMeetsTheNext) {
  // The camera is placed so a repeat boundary of each layer falls in mid view; every pixel column along a
  // row through the layers must be covered (a gap would show the camera's magenta).
  for (LevelTheme theme : {LevelTheme::desert, LevelTheme::jungle, LevelTheme::snow}) {
    SCOPED_TRACE(game::ThemeName(theme));
    engine_->RegisterScene(game::ThemeName(theme), [&](Scene& s) {
      auto& cam = MakeCamera(s, 0, 0, 5);
      cam.backgroundColor = Color::Hex(0xFF00FF);
      s.CreateObject("Back").AddComponent<Backdrop>(theme, 3u);
    });
    engine_->LoadSceneNow(game::ThemeName(theme));
    renderer_->RenderNow();
    auto* back = GameObject::Find("Back")->GetComponent<Backdrop>();
    EXPECT_GT(back->bakedScale(), 0.0f);
    for (const Backdrop::Layer& l : back->layers()) {
      if (!l.fillBelow) continue;
      // The camera x where the layer's repeat starts at the view's centre: cx * (1 - parallax) = period.
      GameObject::Find("Main Camera")->transform().localPosition.x = l.period / (1.0f - l.parallax);
      Step();
      renderer_->RenderNow();
      for (int y : {300, 400, 500})
        for (int x = 0; x < width_; ++x)
          ASSERT_FALSE(arttest::Near(renderer_->ReadPixel(x, y), Color::Hex(0xFF00FF), 0.05f))
              << "a gap at pixel " << x << ", " << y;
    }
  }
}

TEST_F(BackdropArt, LayersAreBakedAgainOnlyWhenTheZoomMovesWellAway) {
  Camera* cam = nullptr;
  engine_->RegisterScene("Zoom", [&](Scene& s) {
    cam = &MakeCamera(s, 0, 0, 5);
    s.CreateObject("Back").AddComponent<Backdrop>(LevelTheme::jungle, 3u);
  });
  engine_->LoadSceneNow("Zoom");
  renderer_->RenderNow();
  auto* back = GameObject::Find("Back")->GetComponent<Backdrop>();
  const float first = back->bakedScale();
  EXPECT_NEAR(first, static_cast<float>(height_) / 10.0f, 0.5f);
  cam->orthographicSize = 5.2f;  // a few percent: the pictures stay
  Step();
  renderer_->RenderNow();
  EXPECT_EQ(back->bakedScale(), first);
  cam->orthographicSize = 8.0f;  // far out: baked again at the new size
  Step();
  renderer_->RenderNow();
  EXPECT_NEAR(back->bakedScale(), static_cast<float>(height_) / 16.0f, 0.5f);
}

TEST_F(BackdropArt, TheKeptSunStaysOnItsSpotInTheSkyWhereverTheCameraGoes) {
  // The sun is copied from a picture made once; wherever the camera stands (on whatever fraction of a pixel)
  // the copy must land where the discs would: its white core on the same spot, the glow around it alike.
  engine_->RegisterScene("Sun", [&](Scene& s) {
    MakeCamera(s, 0, 0, 5);
    s.CreateObject("Back").AddComponent<Backdrop>(LevelTheme::desert, 3u);
  });
  engine_->LoadSceneNow("Sun");
  const int cx = static_cast<int>(static_cast<float>(width_) * 0.82f), cy = static_cast<int>(height_ * 0.2f);
  const float unit = static_cast<float>(height_) / 10.0f;  // pixels per metre
  auto row = [&](float cameraX, float cameraY) {
    auto& cam = GameObject::Find("Main Camera")->transform();
    cam.localPosition.x = cameraX;
    cam.localPosition.y = cameraY;
    Step();
    renderer_->RenderNow();
    std::vector<Color> out;
    for (int x = cx - static_cast<int>(3.0f * unit); x <= cx + static_cast<int>(3.0f * unit); x += 4)
      out.push_back(renderer_->ReadPixel(x, cy));
    return out;
  };
  const std::vector<Color> first = row(0, 0);
  EXPECT_TRUE(arttest::Near(first[first.size() / 2], Color::Hex(0xFFF6DA), 0.02f));
  for (auto [x, y] : {std::pair{0.37f, 0.0f}, {12.41f, 0.13f}, {-57.9f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << "camera at " << x << ", " << y);
    const std::vector<Color> again = row(x, y);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
      EXPECT_TRUE(arttest::Near(again[i], first[i], 0.03f)) << "pixel " << i << " of the row through the sun";
  }
}

}  // namespace
