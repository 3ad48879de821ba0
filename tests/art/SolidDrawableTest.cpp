/*
 * Draws solids of several looks in two themes and reads the rendered frame back, so what counts is
 * the picture itself. Each pass registers a scene under its own name, loads it, renders one frame,
 * then checks one point inside the polygon and a grid over the whole screen against the drawable's
 * own bounds. Log lines gather over the passes and are counted at the end.
 */
#include "art/SolidDrawable.hpp"

#include <string>
#include <vector>

#include "ArtTestSupport.hpp"

namespace {

using namespace engine;
using game::LevelTheme;
using game::SolidDrawable;

using SolidArt = arttest::ArtFixture;

// Each look covers its polygon's inside and stays within its reported bounds; an unknown look still draws
// (a solid the bikes hit must never be invisible) and is reported once.
TEST_F(SolidArt, EveryLookCoversItsShapeAndNothingFarOutside) {
  const std::vector<Vector2> ramp{{-2, -1}, {2, -1}, {2, 1}};
  const std::vector<Vector2> box{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const struct {
    const char* look;
    const std::vector<Vector2>* shape;
    // Must lie within the polygon: for the ramp at x = 1.2 the slope stands at -1 + (3.2 / 4) * 2
    // = 0.6, above the point's -0.5.
    Vector2 inside;
  } cases[] = {{"ramp", &ramp, {1.2f, -0.5f}}, {"rock", &box, {0, 0}}, {"crate", &box, {0.3f, -0.6f}},
               {"log", &box, {-0.5f, 0.1f}},   {"ice", &box, {0.5f, -0.5f}}, {"lava", &box, {0, 0}}};
  for (LevelTheme theme : {LevelTheme::desert, LevelTheme::snow}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.look) + " in " + game::ThemeName(theme));
      const std::string scene = std::string(c.look) + game::ThemeName(theme);
      engine_->RegisterScene(scene, [&](Scene& s) {
        auto& cam = MakeCamera(s, 0, 0, 2);
        cam.backgroundColor = Color::Hex(0xFF00FF);
        s.CreateObject("Solid").AddComponent<SolidDrawable>(*c.shape, c.look, theme);
      });
      engine_->LoadSceneNow(scene);
      renderer_->RenderNow();
      Camera* cam = Camera::main();
      // The camera counts screen rows from the bottom and ReadPixel from the top, hence the
      // flipped y here and in the grid below.
      const Vector3 in = cam->WorldToScreenPoint({c.inside.x, c.inside.y, 0});
      EXPECT_FALSE(arttest::Near(renderer_->ReadPixel(static_cast<int>(in.x), height_ - 1 - static_cast<int>(in.y)),
                                 Color::Hex(0xFF00FF), 0.02f))
          << "inside is drawn";
      auto* solid = GameObject::Find("Solid")->GetComponent<SolidDrawable>();
      Rect bounds;
      ASSERT_TRUE(solid->GetWorldBounds(bounds));
      int outside = 0;
      for (int y = 0; y < height_; y += 4)
        for (int x = 0; x < width_; x += 4) {
          if (arttest::Near(renderer_->ReadPixel(x, y), Color::Hex(0xFF00FF), 0.02f)) continue;
          const Vector3 w = cam->ScreenToWorldPoint({static_cast<float>(x), static_cast<float>(height_ - 1 - y), 10});
          if (!bounds.Contains({w.x, w.y})) ++outside;
        }
      EXPECT_EQ(outside, 0);
    }
  }
  // The unknown look is drawn by two objects, one in each theme, yet a single line may name it.
  int reports = 0;
  for (auto& [type, line] : logLines_) reports += line.find("\"lava\"") != std::string::npos ? 1 : 0;
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(SolidDrawable::IsKnownLook("crate"));
  EXPECT_FALSE(SolidDrawable::IsKnownLook("lava"));
}

}  // namespace
