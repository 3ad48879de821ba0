/*
 * Checks how particles are emitted, age, move and get drawn, on systems made at run time in the
 * fixture's scene. Tests that need exact counts start from a stopped, empty system, set the fields
 * they study and call Play; those about single particles use Emit, and Simulate to advance without
 * frames. Particles emitted so far and particles alive are separate counts, and they part once
 * lifetimes run out or the system is cleared.
 */
#include "platform/engine/Random.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/render/ParticleSystem.hpp"
#include "platform/engine/render/RenderTestSupport.hpp"

using namespace engine;

namespace {

class RenderParticles : public rendertest::RenderFixture {
 protected:
  // Setting a field before AddComponent is impossible and the system plays from that moment, so
  // Stop(true) ends it and clears it first. With the rate at 0 nothing comes out until a test asks
  // for it, and the ten second lifetime outlasts the runs that count particles.
  ParticleSystem& MakeSystem(bool playOnAwake = false) {
    auto& obj = scene().CreateObject("Particles");
    auto* ps = obj.AddComponent<ParticleSystem>();  // created at run time: awake, and playing, at once
    if (!playOnAwake) ps->Stop(true);
    ps->startLifetime = 10.0f;
    ps->rateOverTime = 0;
    return *ps;
  }
};

TEST_F(RenderParticles, RateOverTimeEmitsTheRightCount) {
  auto& ps = MakeSystem();
  ps.rateOverTime = 10;
  ps.Play();
  RunSeconds(1.0);
  // Ten a second gives 10 after one second and 30 after three; none has reached its ten seconds,
  // so the live count agrees.
  EXPECT_EQ(ps.emittedCount(), 10u);
  RunSeconds(2.0);
  EXPECT_EQ(ps.emittedCount(), 30u);
  EXPECT_EQ(ps.particleCount(), 30);
}

TEST_F(RenderParticles, BurstsFireAtTheirTimeForEachCycleOfALoopingSystem) {
  auto& ps = MakeSystem();
  ps.duration = 1.0f;
  // Each entry is time, count, cycles and interval, and the list need not be in time order. One
  // cycle gives 3 at 0 s, 3 at 0.25 s and 25 at 0.5 s, 31 in all.
  ps.bursts = {{0.5f, 25, 1, 0.0f}, {0.0f, 3, 2, 0.25f}};
  ps.Play();
  Step(1);
  EXPECT_EQ(ps.emittedCount(), 3u) << "the burst at 0 fires on the first frame";
  Step(15);  // 0.27 s: past the repeat at 0.25
  EXPECT_EQ(ps.emittedCount(), 3u + 3u);
  Step(13);  // 0.48 s
  EXPECT_EQ(ps.emittedCount(), 6u);
  Step(2);   // 0.52 s
  EXPECT_EQ(ps.emittedCount(), 31u);
  // This ends near 1.52 s, just past the second cycle's burst of 25 at 1.5 s and before a third
  // cycle begins at 2 s, hence 2 x 31 = 62.
  RunSeconds(1.0);  // the next cycle fires all three again
  EXPECT_EQ(ps.emittedCount(), 62u);
}

TEST_F(RenderParticles, ParticlesDieAfterTheirLifetimeAndAOneShotSystemStops) {
  auto& ps = MakeSystem();
  ps.looping = false;
  ps.duration = 0.2f;
  ps.startLifetime = 0.5f;
  ps.bursts = {{0.0f, 40, 1, 0.0f}};
  ps.Play();
  Step();
  EXPECT_EQ(ps.particleCount(), 40);
  // About 0.42 s in, the 0.2 s duration is over but the 0.5 s lifetimes are not: emission has
  // ended, yet the system counts as playing until its last particle dies.
  RunSeconds(0.4);
  EXPECT_EQ(ps.particleCount(), 40);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  RunSeconds(0.2);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(RenderParticles, MaxParticlesCapsTheCountAndEmitWorksWhileStopped) {
  auto& ps = MakeSystem();
  ps.maxParticles = 50;
  ps.Emit(80);
  EXPECT_EQ(ps.particleCount(), 50);
  EXPECT_FALSE(ps.isPlaying());
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(RenderParticles, StopLetsParticlesPlayOutAndStopWithClearEndsThemNow) {
  auto& ps = MakeSystem();
  ps.rateOverTime = 60;
  ps.startLifetime = 0.5f;
  ps.Play();
  RunSeconds(0.5);
  ps.Stop();
  // Taken after Stop, so any later emission would show. The 0.2 s that follow are shorter than the
  // 0.5 s lifetime, which leaves the youngest particles alive.
  const auto emitted = ps.emittedCount();
  RunSeconds(0.2);
  EXPECT_EQ(ps.emittedCount(), emitted);
  EXPECT_GT(ps.particleCount(), 0);
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(RenderParticles, FrozenTimeFreezesParticlesUnlessTheyRunOnRealTime) {
  auto& scaled = MakeSystem();
  scaled.rateOverTime = 30;
  scaled.Play();
  auto& real = MakeSystem();
  real.rateOverTime = 30;
  real.useUnscaledTime = true;
  real.Play();
  // The scale is static and shared by both systems, so the one difference between them is
  // useUnscaledTime. It is put back before the checks.
  Time::timeScale = 0;
  RunSeconds(1.0);
  Time::timeScale = 1;
  EXPECT_EQ(scaled.emittedCount(), 0u);
  EXPECT_EQ(real.emittedCount(), 30u);
}

TEST_F(RenderParticles, MotionFollowsSpeedGravityAndShape) {
  auto& ps = MakeSystem();
  ps.gameObject()->transform().localPosition = {5, 0, 0};
  ps.startSpeed = 2.0f;
  ps.angle = 0;
  ps.spread = 0;
  ps.gravity = {0, -10};
  ps.Emit(1);
  // Half a second at speed 2 along x moves the particle from 5 to 6, and gravity of -10 brings its
  // vertical speed to -5.
  ps.Simulate(0.5f);
  const auto& p = ps.particles().at(0);
  EXPECT_NEAR(p.position.x, 5 + 2 * 0.5f, 1e-4f);
  EXPECT_NEAR(p.velocity.y, -5, 1e-4f);
  // Box shape: every particle starts inside the box around the object.
  auto& box = MakeSystem();
  box.shape = ParticleShape::Box;
  box.boxSize = {4, 2};
  box.startSpeed = 0.0f;
  box.Emit(200);
  for (const auto& q : box.particles()) {
    EXPECT_LE(std::fabs(q.position.x), 2.0f);
    EXPECT_LE(std::fabs(q.position.y), 1.0f);
  }
}

TEST_F(RenderParticles, TheSameSeedGivesTheSameParticles) {
  auto run = [&]() {
    // Seeding inside the lambda restarts the sequence for each run. No frame passes between the
    // runs, so the results can be compared exactly.
    Random::Seed(42);
    auto& ps = MakeSystem();
    ps.startSpeed = {1, 5};
    ps.spread = 360;
    ps.Emit(20);
    ps.Simulate(0.3f);
    std::vector<Vector2> out;
    for (auto& p : ps.particles()) out.push_back(p.position);
    return out;
  };
  auto a = run();
  auto b = run();
  EXPECT_EQ(a, b);
}

TEST_F(RenderParticles, ParticlesAreDrawnInOneBatchAndCulledWhenOffScreen) {
  MakeCamera(0, 0, 5, Color::black());
  auto& ps = MakeSystem();
  ps.startSpeed = 0.0f;
  ps.startSize = 1.0f;
  ps.look = ParticleLook::Square;
  // Both ends of the colour range are red, so a random pick between them cannot change the pixel.
  ps.startColor = ps.startColorMax = Color::red();
  ps.Emit(30);
  ps.Simulate(0.01f);
  renderer_->RenderNow();
  EXPECT_TRUE(rendertest::PixelIs(*renderer_, 160, 90, Color::red()));
  EXPECT_EQ(renderer_->lastStats().batches, 1);
  ps.gameObject()->transform().localPosition = {100, 0, 0};
  // In local space the particles already emitted follow the object to x = 100, far outside the
  // view, so the whole system is culled.
  ps.simulationSpace = ParticleSimulationSpace::Local;
  renderer_->RenderNow();
  EXPECT_EQ(renderer_->lastStats().culled, 1);
}

TEST_F(RenderParticles, PlayOnAwakeAndPrewarmFillTheSystemAtOnce) {
  auto& obj = scene().CreateObject("Snow");
  auto* ps = obj.AddComponent<ParticleSystem>();
  EXPECT_TRUE(ps->isPlaying()) << "plays on awake by default";
  auto& obj2 = scene().CreateObject("Snow2");
  auto* warm = obj2.AddComponent<ParticleSystem>();
  // Play on awake has already started it, so it must be stopped for prewarm to apply at the next
  // Play. Twenty a second over a two second lifetime settles near 40; the check for more than 30
  // leaves slack and needs no frame.
  warm->Stop(true);
  warm->prewarm = true;
  warm->rateOverTime = 20;
  warm->startLifetime = 2.0f;
  warm->duration = 2.0f;
  warm->Play();
  EXPECT_GT(warm->particleCount(), 30);
}

}  // namespace
