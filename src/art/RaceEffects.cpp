/*
 * Turns an untouched or already used ParticleSystem into one of the race's effects by writing its
 * settings. Each Configure function first calls Reset, which clears the optional fields, and then
 * fills in timing, emission, motion, size and shape itself, so nothing from an earlier effect
 * shows through. Snowfall and smoke leave the palette empty and give a start colour range, while
 * the others fill the palette. AddFinishCelebration is the one function here that creates scene
 * objects, and it runs the confetti and fireworks settings on them.
 */
#include "art/RaceEffects.hpp"

#include "art/ArtColor.hpp"
#include "art/ThemePalette.hpp"
#include "platform/engine/Scene.hpp"

namespace game {

using engine::Color;
using engine::ParticleSystem;

namespace {

const std::vector<Color> kParty = {Color::Hex(0xFF8C1A), Color::Hex(0x2D9CDB), Color::Hex(0xFFD23F),
                                   Color::Hex(0x4CC34A), Color::Hex(0xE04848), Color::Hex(0x8E5BD9),
                                   Color::Hex(0xFF5E8A), Color::Hex(0xFFFFFF)};

// Covers only the fields that some effects leave alone. Duration, rate, lifetime, speed, size,
// gravity, drag and shape are not cleared here, so a new Configure function has to set those
// itself. An optional field that one effect starts to use belongs in this list, or it would leak
// into the next effect put on the same system.
void Reset(ParticleSystem& s) {
  s.bursts.clear();
  s.palette.clear();
  s.useEndColor = false;
  s.endAlpha = 1.0f;
  s.startDelay = 0.0f;
  s.prewarm = false;
  s.useUnscaledTime = false;
  s.inheritVelocity = {};
  s.shapeOffset = {};
  s.startRotation = {0.0f, 0.0f};
  s.angularVelocity = {0.0f, 0.0f};
  s.aspect = 1.0f;
  s.look = engine::ParticleLook::Disc;
  s.simulationSpace = engine::ParticleSimulationSpace::World;
}

}  // namespace

void RaceEffects::ConfigureDirtSpray(ParticleSystem& s, LevelTheme theme) {
  const ThemePalette& pal = ThemePalette::For(theme);
  Reset(s);
  s.duration = 1.0f;
  s.looping = true;
  s.playOnAwake = true;
  // At 70 particles a second living at most 0.75 s, about 53 are alive at once, well under this
  // cap. Raising the rate or the lifetime means checking the product again.
  s.maxParticles = 160;
  s.rateOverTime = 70.0f;
  s.startLifetime = {0.35f, 0.75f};
  s.startSpeed = {2.0f, 5.0f};
  s.angle = 150.0f;  // back and up
  s.spread = 40.0f;
  s.startSize = theme == LevelTheme::snow ? engine::ParticleRange{0.06f, 0.14f} : engine::ParticleRange{0.05f, 0.13f};
  s.endSizeScale = {1.6f, 2.4f};
  s.palette = {pal.sprayLight, pal.sprayDark, Mix(pal.sprayLight, pal.sprayDark, 0.5f)};
  s.endAlpha = 0.0f;
  // Snow is pulled down less than sand or soil, so its spray hangs in the air longer.
  s.gravity = {0.0f, theme == LevelTheme::snow ? -5.0f : -8.0f};
  s.drag = 1.6f;
  s.shape = engine::ParticleShape::Box;
  s.boxSize = {0.25f, 0.06f};
}

void RaceEffects::ConfigureSnowfall(ParticleSystem& s, float viewWidth, float viewHeight) {
  Reset(s);
  s.duration = 5.0f;
  s.looping = true;
  s.playOnAwake = true;
  s.prewarm = true;
  s.maxParticles = 420;
  s.rateOverTime = 0.9f * (viewWidth * 2.0f);  // about one flake per square metre of sky passing by
  const float fall = 1.4f;
  // Lifetime follows from the time a flake needs to cross the view at 1.4, the middle of the
  // startSpeed range below, so the two must change together. A view 9 high gives 9 / 1.4 = 6.4 s,
  // hence lives of about 5.8 to 8 s. Gravity acts only sideways and drag is zero, so nothing slows
  // or speeds the fall.
  s.startLifetime = {viewHeight / fall * 0.9f, viewHeight / fall * 1.25f};
  s.startSpeed = {1.1f, 1.7f};
  s.angle = -100.0f;
  s.spread = 25.0f;
  s.startSize = {0.05f, 0.13f};
  s.endSizeScale = {1.0f, 1.0f};
  s.startColor = Color{1, 1, 1, 0.95f};
  s.startColorMax = Color{0.9f, 0.95f, 1.0f, 0.75f};
  s.gravity = {0.15f, 0.0f};
  s.drag = 0.0f;
  s.shape = engine::ParticleShape::Box;
  // Twice the view wide, reaching ahead of a camera moving right.
  s.boxSize = {viewWidth * 2.0f, 0.5f};
  // Taking the box as centred on this offset, a view 16 wide gets flakes from -9.6 to 22.4,
  // against its own -8 to 8.
  s.shapeOffset = {viewWidth * 0.4f, 0.5f};
}

void RaceEffects::ConfigureFire(ParticleSystem& s) {
  Reset(s);
  s.duration = 1.0f;
  s.looping = true;
  s.playOnAwake = true;
  s.maxParticles = 150;
  s.rateOverTime = 80.0f;
  s.startLifetime = {0.35f, 0.8f};
  s.startSpeed = {0.8f, 2.4f};
  s.angle = 90.0f;
  s.spread = 30.0f;
  s.startSize = {0.28f, 0.55f};
  s.endSizeScale = {0.15f, 0.35f};
  s.palette = {Color::Hex(0xFFE066), Color::Hex(0xFFB224), Color::Hex(0xFF7A1A), Color::Hex(0xFF4A1A)};
  // endColor counts only with this flag on, and Reset turns it off for the other effects.
  s.useEndColor = true;
  s.endColor = Color::Hex(0xB02A10);
  s.endAlpha = 0.0f;
  s.gravity = {0.0f, 2.5f};  // hot air rises
  s.drag = 0.8f;
  s.shape = engine::ParticleShape::Circle;
  s.radius = 0.35f;
}

void RaceEffects::ConfigureSmoke(ParticleSystem& s) {
  Reset(s);
  s.duration = 1.0f;
  s.looping = true;
  s.playOnAwake = true;
  s.maxParticles = 80;
  s.rateOverTime = 18.0f;
  s.startLifetime = {1.4f, 2.4f};
  s.startSpeed = {0.6f, 1.4f};
  s.angle = 95.0f;
  s.spread = 25.0f;
  s.startSize = {0.4f, 0.7f};
  // Puffs grow as they fade: one that starts at 0.7 can end near 2.2 across.
  s.endSizeScale = {2.2f, 3.2f};
  s.startColor = Color{0.25f, 0.24f, 0.26f, 0.55f};
  s.startColorMax = Color{0.42f, 0.40f, 0.42f, 0.45f};
  s.endAlpha = 0.0f;
  s.gravity = {0.4f, 0.8f};
  s.drag = 0.6f;
  s.shape = engine::ParticleShape::Circle;
  s.radius = 0.3f;
}

void RaceEffects::ConfigureConfetti(ParticleSystem& s) {
  Reset(s);
  s.duration = 4.0f;
  s.looping = false;
  s.playOnAwake = true;
  s.maxParticles = 400;
  s.rateOverTime = 0.0f;
  // With a zero rate these bursts are the only source: 300 pieces in all, within the cap of 400
  // even if none has died yet.
  s.bursts = {{0.0f, 140, 1, 0.1f}, {0.5f, 90, 1, 0.1f}, {1.1f, 70, 1, 0.1f}};
  s.startLifetime = {3.0f, 4.5f};
  s.startSpeed = {6.0f, 11.0f};
  s.angle = 90.0f;
  s.spread = 75.0f;
  s.startSize = {0.14f, 0.22f};
  s.endSizeScale = {1.0f, 1.0f};
  s.startRotation = {0.0f, 360.0f};
  s.angularVelocity = {-420.0f, 420.0f};
  s.palette = kParty;
  s.endAlpha = 0.6f;
  s.gravity = {0.0f, -6.0f};
  s.drag = 1.1f;
  s.shape = engine::ParticleShape::Box;
  s.boxSize = {2.0f, 0.2f};
  s.look = engine::ParticleLook::Square;
  s.aspect = 0.55f;
}

void RaceEffects::ConfigureFireworks(ParticleSystem& s, int show) {
  Reset(s);
  s.duration = 2.4f;
  s.looping = true;
  s.playOnAwake = true;
  s.maxParticles = 500;
  s.rateOverTime = 0.0f;
  // Each launcher bursts at its own beat, so three together never pop at once.
  const float beat = 0.35f * static_cast<float>(show % 3);
  // The second burst comes 1.2 s after the first, half of the 2.4 s loop, so a launcher pops
  // evenly across the loop's seam. Show 2 bursts at 0.7 and 1.9 s, still inside the loop.
  s.bursts = {{beat, 90, 1, 0.1f}, {beat + 1.2f, 70, 1, 0.1f}};
  s.startLifetime = {1.1f, 1.7f};
  s.startSpeed = {3.5f, 6.5f};
  s.angle = 90.0f;
  s.spread = 360.0f;
  s.startSize = {0.12f, 0.2f};
  s.endSizeScale = {0.25f, 0.4f};
  const std::vector<Color> sets[3] = {{Color::Hex(0xFFD23F), Color::Hex(0xFF8C1A), Color::white()},
                                      {Color::Hex(0x2D9CDB), Color::Hex(0x9FE0FF), Color::white()},
                                      {Color::Hex(0xFF5E8A), Color::Hex(0xE04848), Color::Hex(0xFFD23F)}};
  // The double remainder keeps the index within 0 to 2 for a negative show too: -1 % 3 is -1,
  // which becomes 2.
  s.palette = sets[((show % 3) + 3) % 3];
  s.endAlpha = 0.0f;
  s.gravity = {0.0f, -2.8f};
  s.drag = 1.4f;
  s.shape = engine::ParticleShape::Point;
}

// The returned list holds the confetti object first, then the fireworks in launcher order.
// Positions are local to the parent, and the loop index passed as `show` gives each launcher its
// own beat and colours.
std::vector<engine::GameObject*> RaceEffects::AddFinishCelebration(engine::GameObject& parent, engine::Vector2 at,
                                                                     int sortingOrder) {
  std::vector<engine::GameObject*> out;
  engine::Scene& scene = parent.scene();
  auto make = [&](const char* name, engine::Vector2 p) -> ParticleSystem& {
    engine::GameObject& o = scene.CreateObject(name, &parent.transform(), false);
    o.transform().localPosition = {p.x, p.y, -0.5f};
    o.layer = parent.layer;
    out.push_back(&o);
    auto* system = o.AddComponent<ParticleSystem>();
    system->sortingOrder = sortingOrder;
    return *system;
  };
  ConfigureConfetti(make("Confetti", at + engine::Vector2{0.0f, 1.0f}));
  const engine::Vector2 spots[3] = {{-5.0f, 6.0f}, {0.5f, 7.8f}, {5.5f, 6.5f}};
  for (int i = 0; i < 3; ++i) ConfigureFireworks(make("Fireworks", at + spots[i]), i);
  return out;
}

}  // namespace game
