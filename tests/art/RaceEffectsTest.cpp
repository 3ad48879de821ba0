/*
 * Checks the particle set-ups of RaceEffects by running them and reading the live particles,
 * without looking at pixels. Each test configures its systems while the scene is built, loads the
 * scene, lets time pass and then finds the systems by object name. They cover the spray's
 * direction and colours, which effects end or go on, and whether a second set-up fully replaces an
 * earlier one.
 */
#include "art/RaceEffects.hpp"

#include "ArtTestSupport.hpp"
#include "art/ArtColor.hpp"
#include "art/ThemePalette.hpp"

namespace {

using namespace engine;
using game::LevelTheme;
using game::RaceEffects;
using game::ThemePalette;

using EffectsTest = arttest::ArtFixture;

ParticleSystem& Make(Scene& s, const char* name) { return *s.CreateObject(name).AddComponent<ParticleSystem>(); }

TEST_F(EffectsTest, DirtSprayFliesBackAndUpInTheGroundsColours) {
  for (LevelTheme theme : {LevelTheme::desert, LevelTheme::jungle, LevelTheme::snow}) {
    SCOPED_TRACE(game::ThemeName(theme));
    engine_->RegisterScene(game::ThemeName(theme), [&](Scene& s) { RaceEffects::ConfigureDirtSpray(Make(s, "Spray"), theme); });
    engine_->LoadSceneNow(game::ThemeName(theme));
    Step(20);
    auto* spray = GameObject::Find("Spray")->GetComponent<ParticleSystem>();
    // This also guards the mean below against a division by zero.
    ASSERT_GT(spray->particleCount(), 10);
    const ThemePalette& pal = ThemePalette::For(theme);
    float meanX = 0;
    for (const auto& p : spray->particles()) {
      meanX += p.position.x;
      // A particle may have the light colour, the dark one or their even mix; a colour from
      // another theme's palette would fail unless it lies within 0.02 of one of these.
      const bool known = arttest::Near(p.color, pal.sprayLight, 0.02f) || arttest::Near(p.color, pal.sprayDark, 0.02f) ||
                         arttest::Near(p.color, game::Mix(pal.sprayLight, pal.sprayDark, 0.5f), 0.02f);
      EXPECT_TRUE(known);
    }
    EXPECT_LT(meanX / static_cast<float>(spray->particleCount()), 0.0f) << "behind a bike facing +x";
  }
}

TEST_F(EffectsTest, ConfettiBurstsOnceAndFireworksKeepPopping) {
  engine_->RegisterScene("Party", [&](Scene& s) {
    RaceEffects::ConfigureConfetti(Make(s, "Confetti"));
    RaceEffects::ConfigureFireworks(Make(s, "Fireworks"), 0);
    RaceEffects::ConfigureFire(Make(s, "Fire"));
  });
  engine_->LoadSceneNow("Party");
  Step(6);
  auto* confetti = GameObject::Find("Confetti")->GetComponent<ParticleSystem>();
  auto* fireworks = GameObject::Find("Fireworks")->GetComponent<ParticleSystem>();
  auto* fire = GameObject::Find("Fire")->GetComponent<ParticleSystem>();
  EXPECT_GE(confetti->particleCount(), 140);
  EXPECT_EQ(confetti->look, ParticleLook::Square);
  RunSeconds(6.0);
  EXPECT_EQ(confetti->particleCount(), 0) << "one show, then gone";
  // The running total is compared, not the live count, because the live count can fall between two
  // pops even while the fireworks go on.
  const auto popped = fireworks->emittedCount();
  RunSeconds(2.5);
  EXPECT_GT(fireworks->emittedCount(), popped) << "fireworks loop";
  float rise = 0;
  // The vertical speeds are summed, so single flames may sink, but a fire with no particles gives
  // 0 and fails.
  for (const auto& p : fire->particles()) rise += p.velocity.y;
  EXPECT_GT(rise, 0.0f) << "flames rise";
}

TEST_F(EffectsTest, AReusedSystemForgetsTheLastLook) {
  engine_->RegisterScene("Reuse", [&](Scene& s) {
    ParticleSystem& p = Make(s, "P");
    RaceEffects::ConfigureConfetti(p);
    // The second set-up must overwrite what confetti left behind: its square look has to return to
    // Disc, and a burst still in the list would go off within the spray.
    RaceEffects::ConfigureDirtSpray(p, LevelTheme::desert);
  });
  engine_->LoadSceneNow("Reuse");
  auto* p = GameObject::Find("P")->GetComponent<ParticleSystem>();
  EXPECT_TRUE(p->bursts.empty());
  EXPECT_EQ(p->look, ParticleLook::Disc);
  EXPECT_TRUE(p->looping);
  EXPECT_EQ(p->angularVelocity.max, 0.0f);
}

}  // namespace
