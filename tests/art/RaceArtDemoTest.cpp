// A small race world per theme, rendered headless through the same helper a race scene uses (LevelArt):
// sky, scenery, track with a ramp and a gap, solids, props, coins, the start stand and the finish arch, a bike
// seated at the start and one in each stunt pose flying in a line. The pictures are saved for looking at
// (ART_SHOTS=dir to keep them); the checks read pixels a broken layer would get wrong.
#include <algorithm>
#include <string>
#include <vector>

#include "ArtTestSupport.hpp"
#include "art/BikeArt.hpp"
#include "art/BikeGeometry.hpp"
#include "art/RiderDrawable.hpp"
#include "art/TerrainDrawable.hpp"
#include "art/ThemePalette.hpp"
#include "platform/engine/render/ParticleSystem.hpp"
#include "scenes/LevelArt.hpp"

namespace {

using namespace engine;
using namespace game;

LevelFile DemoLevel(LevelTheme theme) {
  LevelFile level;
  level.number = 4;
  level.theme = theme;
  auto& t = level.track;
  for (float x = -10; x <= 16; x += 1.0f) t.push_back({x, 0.3f * std::sin(x * 0.45f)});
  // A gap: the ground drops away after the ramp and comes back lower.
  t.push_back({18.0f, 0.0f});
  t.push_back({18.6f, -4.0f});
  t.push_back({26.0f, -4.0f});
  t.push_back({26.8f, -0.6f});
  for (float x = 29; x <= 95; x += 1.5f) t.push_back({x, -0.6f + 0.7f * std::sin(x * 0.17f)});
  level.solids.push_back({{{12.0f, level.SurfaceY(12.0f) - 0.2f}, {18.0f, 1.9f}, {18.0f, -0.2f}}, "ramp"});
  level.solids.push_back({{{34.0f, -0.9f}, {36.2f, -0.9f}, {36.0f, 0.4f}, {35.0f, 0.9f}, {34.2f, 0.5f}}, "rock"});
  level.solids.push_back({{{40.0f, level.SurfaceY(40.0f) - 0.1f}, {41.2f, level.SurfaceY(40.0f) - 0.1f},
                           {41.2f, level.SurfaceY(40.0f) + 1.1f}, {40.0f, level.SurfaceY(40.0f) + 1.1f}},
                          "crate"});
  level.solids.push_back({{{46.0f, level.SurfaceY(46.0f) - 0.1f}, {49.0f, level.SurfaceY(49.0f) - 0.1f},
                           {49.0f, level.SurfaceY(49.0f) + 0.5f}, {46.0f, level.SurfaceY(46.0f) + 0.5f}},
                          "log"});
  level.solids.push_back({{{53.0f, level.SurfaceY(53.0f) - 0.1f}, {55.0f, level.SurfaceY(55.0f) - 0.1f},
                           {54.7f, level.SurfaceY(55.0f) + 1.0f}, {53.3f, level.SurfaceY(53.0f) + 1.0f}},
                          "ice"});
  auto prop = [&](const char* kind, float x, float scale = 1.0f) {
    level.props.push_back({kind, {x, level.SurfaceY(x) - 0.05f}, scale});
  };
  switch (theme) {
    case LevelTheme::desert:
      prop("cactus", -6.0f);
      prop("rock", 2.5f, 0.8f);
      prop("sign", 8.0f);
      prop("cactus", 31.0f, 1.2f);
      prop("bleached_sign", 58.0f);
      break;
    case LevelTheme::jungle:
      prop("palm", -6.0f);
      prop("fern", 2.5f);
      prop("log", 8.0f, 0.8f);
      prop("bridge_post", 30.0f);
      prop("bridge_post", 33.5f);
      prop("palm", 58.0f, 1.1f);
      prop("fern", 61.0f, 1.2f);
      break;
    case LevelTheme::snow:
      prop("pine", -6.0f);
      prop("ice_block", 2.5f);
      prop("pine", 8.0f, 0.8f);
      prop("pine", 31.0f, 1.2f);
      prop("ice_block", 58.0f, 0.8f);
      break;
  }
  prop("flag", 10.5f);
  prop("marker", 62.0f);
  prop("Made-Up Thing", 64.0f);
  for (int i = 0; i < 5; ++i) level.coins.push_back({4.0f + 1.0f * static_cast<float>(i), 1.4f});
  for (int i = 0; i < 6; ++i)
    level.coins.push_back({19.5f + 1.1f * static_cast<float>(i), 3.6f - 0.08f * static_cast<float>((i - 3) * (i - 3))});
  level.start = {0.0f, level.SurfaceY(0.0f)};
  level.finishPoint = {80.0f, level.SurfaceY(80.0f)};
  level.finishArea = {79.0f, level.SurfaceY(79.0f), 2.0f, 10.0f};
  level.finishCamera = {80.0f, 3.0f};
  return level;
}

class RaceArtDemo : public arttest::ArtFixture {
 protected:
  GameObject& Object(Scene& s, const char* name, Vector3 at) {
    auto& o = s.CreateObject(name);
    o.transform().localPosition = at;
    return o;
  }

  // A bike whose chassis is at `at`, turned by `degrees`, its wheels at the rest positions.
  BikeParts Bike(Scene& s, Vector2 at, float degrees, const BikeLook& look, float z) {
    auto& chassis = Object(s, "Bike", {at.x, at.y, z});
    chassis.transform().localEulerAngles = {0, 0, degrees};
    const Affine2 m = chassis.transform().LocalToWorld();
    const Vector2 f = m.Apply(BikeGeometry::kFrontAxle), r = m.Apply(BikeGeometry::kRearAxle);
    auto& front = Object(s, "FrontWheel", {f.x, f.y, z});
    front.transform().localEulerAngles = {0, 0, 17.0f * z};
    auto& rear = Object(s, "RearWheel", {r.x, r.y, z});
    return BikeArt::Dress(chassis, front, rear, look);
  }

  // A bike standing on the track at x.
  BikeParts Parked(Scene& s, const LevelFile& level, float x, const BikeLook& look, float z) {
    const float xr = x + BikeGeometry::kRearAxle.x, xf = x + BikeGeometry::kFrontAxle.x;
    const float yr = level.SurfaceY(xr), yf = level.SurfaceY(xf);
    const float degrees = std::atan2(yf - yr, xf - xr) * kRad2Deg;
    const Vector2 mid{0.5f * (xr + xf), 0.5f * (yr + yf)};
    const Vector2 up = DirUp(degrees);
    return Bike(s, mid + up * -BikeGeometry::kGroundY, degrees, look, z);
  }
  static Vector2 DirUp(float degrees) {
    const float r = degrees * kDeg2Rad;
    return {-std::sin(r), std::cos(r)};
  }

  void MoveCamera(float x, float y) {
    GameObject::Find("Main Camera")->transform().localPosition = {x, y, -10};
  }
  void Shoot(const std::string& name) {
    ASSERT_TRUE(renderer_->SaveScreenshot((ShotDir() / name).string())) << name;
  }
  // The camera's pixel (from the top-left) of a world point.
  Vector2 PixelOf(Vector2 world) {
    Camera* cam = Camera::main();
    const Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, static_cast<float>(renderer_->height()) - s.y};
  }
};

TEST_F(RaceArtDemo, EachThemeShowsItsSkyAboveItsGroundBelowAndEveryPieceInBetween) {
  for (LevelTheme theme : {LevelTheme::desert, LevelTheme::jungle, LevelTheme::snow}) {
    SCOPED_TRACE(ThemeName(theme));
    const LevelFile level = DemoLevel(theme);
    LevelArtObjects art;
    engine_->RegisterScene(ThemeName(theme), [&](Scene& s) {
      Camera& cam = MakeCamera(s, 3.0f, 2.2f, 5.5f);
      art = LevelArt::Build(s, level, &cam);
      Parked(s, level, 1.2f, BikeLook::Player(0), 0.0f);
      Parked(s, level, -2.4f, BikeLook::Rival(2), 2.0f);
      // The eight stunts in a line over the gap and beyond.
      for (int i = 1; i <= RiderPose::kStuntCount; ++i) {
        const float x = 17.0f + 4.2f * static_cast<float>(i - 1);
        BikeParts p = Bike(s, {x, std::max(level.SurfaceY(x), -0.6f) + 3.0f}, 8.0f - 4.0f * static_cast<float>(i % 3),
                           i % 2 == 0 ? BikeLook::Player(i) : BikeLook::Rival(i / 2), 2.0f * static_cast<float>(i));
        p.rider->pose = RiderPose::Stunt(i);
      }
      Parked(s, level, 77.0f, BikeLook::Player(4), 1.0f);
    });
    engine_->LoadSceneNow(ThemeName(theme));
    Step(20);
    const ThemePalette& pal = ThemePalette::For(theme);
    const std::string name = ThemeName(theme);

    Shoot("start_" + name + ".png");
    // Clouds and snowflakes pass over the sky: most of the top row, not every pixel, is the sky's top colour.
    int sky = 0;
    for (int x = 0; x < width_; x += 16) sky += arttest::Near(renderer_->ReadPixel(x, 1), pal.skyTop, 0.05f) ? 1 : 0;
    EXPECT_GT(sky, width_ / 16 * 6 / 10) << "the sky's top colour along the top";
    // Deep under the track the body shows its deep colour, darkened at most by the grain.
    const Vector2 deep = PixelOf({-5.0f, level.SurfaceY(-5.0f) - 2.0f});
    ASSERT_LT(deep.y, static_cast<float>(height_));
    auto* terrain = art.track->GetComponent<TerrainDrawable>();
    ASSERT_NE(terrain, nullptr);
    const Color got = renderer_->ReadPixel(static_cast<int>(deep.x), static_cast<int>(deep.y));
    const Color body = Color::Lerp(pal.trackTop, Color::Lerp(pal.trackTop, pal.trackDeep, 0.45f), 2.0f / 2.5f);
    EXPECT_TRUE(arttest::Near(got, body, 0.16f)) << "ground below the track: " << got.r << "," << got.g << "," << got.b;
    EXPECT_LE(got.r, body.r + 0.03f);
    EXPECT_LT(terrain->cellsDrawn(), terrain->cellCount()) << "cells out of view are skipped";

    MoveCamera(27.0f, 3.0f);
    Step(2);
    Shoot("air_" + name + ".png");

    MoveCamera(46.0f, 2.0f);
    Step(2);
    Shoot("obstacles_" + name + ".png");

    for (GameObject* o : art.celebration) o->SetActive(true);
    MoveCamera(80.0f, 3.5f);
    Step(45);
    Shoot("finish_" + name + ".png");
    int alive = 0;
    for (GameObject* o : art.celebration) alive += o->GetComponent<ParticleSystem>()->particleCount();
    EXPECT_GT(alive, 50) << "confetti and fireworks are flying";
    EXPECT_EQ(art.snowfall != nullptr, theme == LevelTheme::snow);
    if (art.snowfall) {
      EXPECT_GT(art.snowfall->GetComponent<ParticleSystem>()->particleCount(), 50);
    }
  }
  // The made-up prop kind was reported once, although three levels used it.
  int reports = 0;
  for (auto& [type, line] : logLines_)
    if (line.find("Made-Up Thing") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);
}

}  // namespace
