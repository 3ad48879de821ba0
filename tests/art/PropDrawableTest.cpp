/*
 * Checks how prop names map to kinds, that a prop draws only within the bounds it reports, and
 * what an unrecognised name leads to. The two rendering tests put props in front of magenta, so a
 * sampled pixel that differs from it counts as drawn. The bounds test turns such pixels back into
 * world points and compares them with the box from GetWorldBounds.
 */
#include "art/PropDrawable.hpp"

#include <string>
#include <vector>

#include "ArtTestSupport.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace {

using namespace engine;
using game::LevelTheme;
using game::PropDrawable;
using Kind = PropDrawable::Kind;

using PropArt = arttest::ArtFixture;

// Several names may share a kind, as "rock" and "boulder" do. A near miss such as "cactii" and the
// empty name both give unknown.
TEST(PropKinds, NamesIgnoreCaseSpacesDashesAndUnderscores) {
  const struct {
    const char* name;
    Kind kind;
  } cases[] = {
      {"cactus", Kind::cactus},         {"Rock", Kind::rock},           {"boulder", Kind::rock},
      {"sign", Kind::sign},             {"bleached_sign", Kind::sign},  {"palm", Kind::palm},
      {"fern", Kind::fern},             {"log", Kind::log},             {"bridge_post", Kind::bridgePost},
      {"rope-bridge post", Kind::bridgePost}, {"pine", Kind::pine},     {"snowPine", Kind::pine},
      {"ice_block", Kind::iceBlock},    {"flag", Kind::flag},           {"start_stand", Kind::startStand},
      {"GrandStand", Kind::startStand}, {"finish_arch", Kind::finishArch}, {"marker", Kind::marker},
      {"distance-marker", Kind::marker}, {"", Kind::unknown},          {"cactii", Kind::unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(PropDrawable::ParseKind(c.name), c.kind) << c.name;
}

// Every kind draws something, and only inside the box it reports for culling (a box too small would make
// the prop pop out of view while still on screen).
TEST_F(PropArt, EveryKindDrawsWithinItsBounds) {
  const std::vector<const char*> kinds{"cactus", "rock",      "sign", "palm",        "fern",        "log", "bridge_post",
                                       "pine",   "ice_block", "flag", "start_stand", "finish_arch", "marker"};
  for (LevelTheme theme : {LevelTheme::desert, LevelTheme::jungle, LevelTheme::snow}) {
    for (const char* kind : kinds) {
      SCOPED_TRACE(std::string(kind) + " in " + game::ThemeName(theme));
      // Kind and theme together name the scene, so the 13 kinds in 3 themes register 39 separate
      // scenes.
      const std::string scene = std::string(kind) + game::ThemeName(theme);
      engine_->RegisterScene(scene, [&](Scene& s) {
        auto& cam = MakeCamera(s, 0, 2.8f, 5);
        cam.backgroundColor = Color::Hex(0xFF00FF);
        auto* p = s.CreateObject("Prop").AddComponent<PropDrawable>(kind, theme, 5u);
        p->label = std::string(kind) == "marker" ? "150m" : "";
        // The rope's far end is set before the bounds are read, so the box has to take in the rope
        // as well as the post.
        if (std::string(kind) == "bridge_post") p->ropeTo = {3.0f, 1.2f};
      });
      engine_->LoadSceneNow(scene);
      Step(3);
      renderer_->RenderNow();
      auto* prop = GameObject::Find("Prop")->GetComponent<PropDrawable>();
      Rect box;
      // A prop without bounds ends the whole test here, since box would hold nothing to compare
      // with.
      ASSERT_TRUE(prop->GetWorldBounds(box));
      Camera* cam = Camera::main();
      int drawn = 0, outside = 0;
      for (int y = 0; y < height_; y += 3)
        for (int x = 0; x < width_; x += 3) {
          if (arttest::Near(renderer_->ReadPixel(x, y), Color::Hex(0xFF00FF), 0.02f)) continue;
          ++drawn;
          // ReadPixel counts rows from the top and screen points count from the bottom, hence the
          // flip: in a 720 px high picture row 0 becomes y = 719.
          const Vector3 w = cam->ScreenToWorldPoint({static_cast<float>(x), static_cast<float>(height_ - 1 - y), 10});
          // The view is 10 m high, 72 px per metre at 720 px, so 0.05 m forgives about 3.6 px of
          // soft edge.
          const float slack = 0.05f;
          if (w.x < box.x - slack || w.x > box.x + box.width + slack || w.y < box.y - slack ||
              w.y > box.y + box.height + slack) {
            // Only the first stray pixel is reported with its position; the rest are just counted,
            // which keeps a failing prop from flooding the log.
            if (++outside == 1) ADD_FAILURE() << "drawn outside its bounds at " << w.x << "," << w.y;
          }
        }
      EXPECT_GT(drawn, 40);
      EXPECT_EQ(outside, 0);
    }
  }
}

TEST_F(PropArt, AnUnknownKindIsReportedOnceAndDrawsNothing) {
  engine_->RegisterScene("Unknown", [&](Scene& s) {
    auto& cam = MakeCamera(s, 0, 0, 5);
    cam.backgroundColor = Color::Hex(0xFF00FF);
    for (int i = 0; i < 3; ++i) s.CreateObject("Prop").AddComponent<PropDrawable>("space_rocket", LevelTheme::snow);
  });
  engine_->LoadSceneNow("Unknown");
  renderer_->RenderNow();
  int warnings = 0;
  for (auto& [type, line] : logLines_)
    if (line.find("space_rocket") != std::string::npos) warnings += type == LogType::Warning ? 1 : 0;
  // Three props carry the same unknown name, yet one warning is expected, not one per prop.
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(arttest::Near(renderer_->ReadPixel(640, 360), Color::Hex(0xFF00FF), 0.01f));
  Rect box;
  EXPECT_FALSE(GameObject::Find("Prop")->GetComponent<PropDrawable>()->GetWorldBounds(box));
}

}  // namespace
