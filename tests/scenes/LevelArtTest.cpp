/*
 * Dresses a small hand-made level with LevelArt::Build and inspects the objects it hands back,
 * then compares the theme palettes with fixed colours. Build is called from a callback registered
 * as scene "L", and LoadSceneNow runs that callback, so the results can be read only after the
 * load. The returned object pointers belong to the loaded scene and are used while it is active.
 * The palette test needs no scene and runs without the fixture.
 */
#include "scenes/LevelArt.hpp"

#include <set>
#include <string>

#include "art/ArtTestSupport.hpp"
#include "art/Backdrop.hpp"
#include "art/BikeArt.hpp"
#include "art/CoinDrawable.hpp"
#include "art/PropDrawable.hpp"
#include "art/SolidDrawable.hpp"
#include "art/TerrainDrawable.hpp"
#include "art/ThemePalette.hpp"
#include "platform/engine/render/ParticleSystem.hpp"

namespace {

using namespace engine;
using namespace game;

using LevelArtTest = arttest::ArtFixture;

// A track 60 long with one ramp, five props and two coins. The tests address props by index, so
// their order matters: posts at 0, 2 and 4, the fern at 1 and the marker at 3.
LevelFile SmallLevel(LevelTheme theme) {
  LevelFile level;
  level.number = 2;
  level.theme = theme;
  level.track = {{0, 0}, {20, 1}, {40, 0}, {60, 2}};
  level.solids.push_back({{{10, 0}, {14, 2}, {14, 0}}, "ramp"});
  // The posts stand at x = 20, 24 and 50. The first gap of 4 is near enough for a rope, the second
  // of 26 is not.
  level.props = {{"bridge_post", {20, 1}, 1.0f},
                 {"fern", {22, 1}, 1.0f},
                 {"bridge_post", {24, 1}, 2.0f},
                 {"marker", {30, 0.5f}, 1.0f},
                 {"bridge_post", {50, 1}, 1.0f}};
  level.coins = {{5, 1}, {6, 1}};
  level.start = {2, 0.1f};
  level.finishPoint = {55, 1.5f};
  // Starts at x = 54 and is 2 wide, so its middle, where the arch is expected, lies at 55.
  level.finishArea = {54, 1.5f, 2, 8};
  return level;
}

TEST_F(LevelArtTest, DressesTheLevelWithEveryPieceInItsLayer) {
  LevelArtObjects art;
  // Captured by reference, because the callback fills art later, inside LoadSceneNow.
  engine_->RegisterScene("L", [&](Scene& s) {
    Camera& cam = MakeCamera(s, 10, 2, 5);
    art = LevelArt::Build(s, SmallLevel(LevelTheme::jungle), &cam);
  });
  engine_->LoadSceneNow("L");
  ASSERT_NE(art.backdrop, nullptr);
  ASSERT_NE(art.track, nullptr);
  EXPECT_EQ(art.solids.size(), 1u);
  EXPECT_EQ(art.props.size(), 5u);
  EXPECT_EQ(art.coins.size(), 2u);
  EXPECT_EQ(art.snowfall, nullptr) << "snow falls only in snow levels";
  EXPECT_EQ(art.celebration.size(), 4u);
  for (GameObject* o : art.celebration) EXPECT_FALSE(o->activeSelf()) << "shown at the finish, not before";
  // Back to front: sky, scenery behind, ground, solids, coins, bikes, foreground.
  const int back = art.backdrop->GetComponent<Backdrop>()->sortingOrder;
  const int ground = art.track->GetComponent<TerrainDrawable>()->sortingOrder;
  const int solid = art.solids[0]->GetComponent<SolidDrawable>()->sortingOrder;
  const int stand = art.startStand->GetComponent<PropDrawable>()->sortingOrder;
  const int coin = art.coins[0]->GetComponent<CoinDrawable>()->sortingOrder;
  // Looked up through the base class, as the sorting order is all that is needed from it.
  const int front = art.foreground->GetComponent<Drawable>()->sortingOrder;
  // The comparisons form one strict chain, so two layers that share an order fail as well.
  EXPECT_LT(back, stand);
  EXPECT_LT(stand, ground);
  EXPECT_LT(ground, solid);
  EXPECT_LT(solid, coin);
  EXPECT_LT(coin, BikeArt::kSortingOrder);
  EXPECT_LT(BikeArt::kSortingOrder, front);
  // The stand stands on the track at the start; the arch over the middle of the finish area.
  EXPECT_NEAR(art.finishArch->transform().position().x, 55.0f, 1e-4f);
  // Built again to ask for the surface height under the stand, wherever Build chose to put it
  // along the track.
  const LevelFile level = SmallLevel(LevelTheme::jungle);
  EXPECT_NEAR(art.startStand->transform().position().y, level.SurfaceY(art.startStand->transform().position().x), 1e-4f);
}

TEST_F(LevelArtTest, MarkersCountDownToTheFinishAndBridgePostsRopeToTheirNeighbour) {
  LevelArtObjects art;
  // No camera is passed here: markers and ropes have to work without one.
  engine_->RegisterScene("L", [&](Scene& s) { art = LevelArt::Build(s, SmallLevel(LevelTheme::jungle), nullptr); });
  engine_->LoadSceneNow("L");
  auto prop = [&](int i) { return art.props[static_cast<std::size_t>(i)]->GetComponent<PropDrawable>(); };
  EXPECT_EQ(prop(3)->label, "30m");  // 55 - 30 = 25, shown in tens
  // Post 0 ropes to post 2 (the fern between is skipped), to its top, in its own scale.
  EXPECT_NEAR(prop(0)->ropeTo.x, 4.0f, 1e-4f);
  // Both posts stand at y = 1, so the feet differ by 0. The neighbour is 1.5 high at scale 2,
  // which puts its top 3 above the foot of post 0.
  EXPECT_NEAR(prop(0)->ropeTo.y, 0.0f + 1.5f * 2.0f, 1e-4f);
  // Post 2 is scaled by 2; its neighbour is too far: a loose rope.
  EXPECT_EQ(prop(2)->ropeTo, Vector2{});
  // The last post has no later post to rope to, so it gets the zero vector too.
  EXPECT_EQ(prop(4)->ropeTo, Vector2{});
  const struct {
    float metres;
    const char* label;
  } labels[] = {{0, "0m"}, {4.9f, "0m"}, {5, "10m"}, {149, "150m"}, {-20, "0m"}, {1234, "1230m"}};
  // Rounds to the nearest ten with halves going up: 4.9 gives 0, 5 gives 10 and 1234 gives 1230. A
  // marker behind the finish has a negative distance and shows 0.
  for (const auto& c : labels) EXPECT_EQ(LevelArt::MarkerLabel(c.metres), c.label) << c.metres;
}

TEST_F(LevelArtTest, SnowLevelsLetSnowFallOverTheCamerasView) {
  LevelArtObjects art;
  engine_->RegisterScene("L", [&](Scene& s) {
    Camera& cam = MakeCamera(s, 10, 2, 5);
    art = LevelArt::Build(s, SmallLevel(LevelTheme::snow), &cam);
  });
  engine_->LoadSceneNow("L");
  ASSERT_NE(art.snowfall, nullptr);
  // Hanging under the camera, the snow moves along with the view.
  EXPECT_EQ(art.snowfall->parentObject(), GameObject::Find("Main Camera"));
  Step(30);
  auto* snow = art.snowfall->GetComponent<ParticleSystem>();
  EXPECT_GT(snow->particleCount(), 100) << "prewarmed: the sky is full from the start";
  // Flakes are spread over the whole width of the view.
  float lo = 1e9f, hi = -1e9f;
  // The bounds start inverted, so the first flake sets both of them.
  for (const auto& p : snow->particles()) {
    lo = std::min(lo, p.position.x);
    hi = std::max(hi, p.position.x);
  }
  Camera* cam = Camera::main();
  // Half the view's width, measured from the camera at x = 10. The outermost flakes may stay up to
  // one unit inside each edge, or lie beyond it.
  const float halfWidth = cam->orthographicSize * cam->aspect();
  EXPECT_LT(lo, 10 - halfWidth + 1);
  EXPECT_GT(hi, 10 + halfWidth - 1);
}

TEST(ThemePalette, TheStyleColoursOfEachTheme) {
  struct Case {
    LevelTheme theme;
    std::uint32_t skyTop, skyBottom, far, mid, track, edge;
  };
  const Case cases[] = {{LevelTheme::desert, 0x5EB6F0, 0xFBE3B0, 0xE9B872, 0xD9994F, 0xC98A4B, 0xF2CD8A},
                        {LevelTheme::jungle, 0x7FD3E8, 0xE4F7D2, 0x3E8E4F, 0x2D6B3C, 0x6B4A2E, 0x5BBF3A},
                        {LevelTheme::snow, 0x9FC6E8, 0xEEF6FF, 0xC9D8EA, 0x8FA9C9, 0xE8F0F8, 0xFFFFFF}};
  for (const Case& c : cases) {
    const ThemePalette& p = ThemePalette::For(c.theme);
    // Adds the theme's name to a failure, as the colours alone would not tell which row it was.
    SCOPED_TRACE(ThemeName(c.theme));
    EXPECT_EQ(p.theme, c.theme);
    EXPECT_EQ(p.skyTop, Color::Hex(c.skyTop));
    EXPECT_EQ(p.skyBottom, Color::Hex(c.skyBottom));
    EXPECT_EQ(p.farColor, Color::Hex(c.far));
    EXPECT_EQ(p.midColor, Color::Hex(c.mid));
    EXPECT_EQ(p.trackTop, Color::Hex(c.track));
    EXPECT_EQ(p.edgeColor, Color::Hex(c.edge));
  }
  // Details in which snow stands apart: white caps and falling snow, but no clouds, which the
  // other two themes have.
  EXPECT_EQ(ThemePalette::For(LevelTheme::snow).trackShade, Color::Hex(0xB7C7D9));
  EXPECT_EQ(ThemePalette::For(LevelTheme::snow).farCap, Color::white());
  EXPECT_TRUE(ThemePalette::For(LevelTheme::snow).snowfall);
  EXPECT_FALSE(ThemePalette::For(LevelTheme::snow).clouds);
  EXPECT_TRUE(ThemePalette::For(LevelTheme::desert).clouds && ThemePalette::For(LevelTheme::jungle).clouds);
}

}  // namespace
