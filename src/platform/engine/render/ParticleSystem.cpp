/*
 * Emits particles, moves and ages them, and turns the living ones into one batch of textured
 * quads. LateUpdate passes the frame's time through Simulate to Step, which first advances the
 * particles already alive, then emits new ones by rate and burst, then refits the bounds.
 * Positions are kept in the simulation space: world particles are transformed once at birth, local
 * ones when drawn or measured. The random choices at birth come from one generator, so the order
 * of draws is part of the result.
 */
#include "platform/engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/render/Pixmap.hpp"

namespace engine {
namespace {

// Built on first use and then shared by all systems; radius 15 in a 32-pixel square leaves a clear
// pixel around the rim.
const TextureHandle& SoftDisc() {
  static const TextureHandle disc = Pixmap(32, 32).FillCircle(16.0f, 16.0f, 15.0f, Color::white()).ToTexture(
      FilterMode::Bilinear, "particle disc");
  return disc;
}

}  // namespace

ParticleSystem::ParticleSystem() = default;

float ParticleSystem::Next() {
  // PCG32 (XSH RR), the same generator engine::Random uses, but a stream of this system's own.
  std::uint64_t old = rng_;
  rng_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask keeps the left shift in range: with rot 0 it would otherwise shift by 32, which is
  // undefined.
  std::uint32_t v = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  // 24 bits fit a float exactly, so the result can be 0 but stays below 1.
  return static_cast<float>(v >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
  // Seeding has to come before Play, since prewarming already draws random numbers.
  rng_ = (static_cast<std::uint64_t>(Random::NextUInt()) << 32) ^ Random::NextUInt() ^ 0x9E3779B97F4A7C15ULL;
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // A system that was stopped but still has living particles passes this test and restarts its
  // clocks, keeping those particles.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  cycle_ = 0;
  rateCarry_ = 0;
  delayLeft_ = startDelay;
  burstFired_.assign(bursts.size(), 0);
  if (prewarm && looping && duration > 0) {
    const float step = 1.0f / 30.0f;
    // Small fixed steps, about 150 for a duration of 5, let particles move and die as in real
    // frames. The start delay is used up here too.
    for (float t = 0; t < duration; t += step) Step(step);
  }
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
  // With particles still alive, playing_ stays true until Step sees the last one die.
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
  hasBounds_ = false;
  if (!emitting_) playing_ = false;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the limit nothing is born and no random number is drawn; a negative maxParticles counts as
  // 0.
  if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
  Vector2 local = shapeOffset;
  switch (shape) {
    case ParticleShape::Point: break;
    case ParticleShape::Box:
      // Braces evaluate left to right, so x takes its random number before y.
      local += Vector2{(Next() - 0.5f) * boxSize.x, (Next() - 0.5f) * boxSize.y};
      break;
    case ParticleShape::Circle: {
      // The square root spreads points evenly by area: a draw of 0.25 gives half the radius, which
      // encloses a quarter of the disc.
      float r = radius * std::sqrt(Next()), a = Next() * 2.0f * kPi;
      local += Vector2{std::cos(a) * r, std::sin(a) * r};
      break;
    }
  }
  const float dirAngle = (angle + (Next() - 0.5f) * spread) * kDeg2Rad;
  Vector2 dir{std::cos(dirAngle), std::sin(dirAngle)};
  const float speed = Pick(startSpeed);
  Particle p{};
  if (simulationSpace == ParticleSimulationSpace::World && gameObject()) {
    const Affine2 m = gameObject()->transform().LocalToWorld();
    p.position = m.Apply(local);
    // Normalized so that the object's scale does not change the speed.
    dir = m.ApplyVector(dir).normalized();
  } else {
    p.position = local;
  }
  p.velocity = dir * speed + inheritVelocity;
  p.age = 0;
  // The floor keeps Draw's age / lifetime from dividing by zero.
  p.lifetime = std::max(0.001f, Pick(startLifetime));
  p.size = std::max(0.0f, Pick(startSize));
  p.endSize = p.size * std::max(0.0f, Pick(endSizeScale));
  p.rotation = Pick(startRotation);
  p.angularVelocity = Pick(angularVelocity);
  if (!palette.empty()) {
    // With three colours, a draw of 0.9 gives 2.7 and so index 2.
    p.color = palette[std::min(palette.size() - 1, static_cast<std::size_t>(Next() * static_cast<float>(palette.size())))];
  } else {
    p.color = Color::Lerp(startColor, startColorMax, Next());
  }
  particles_.push_back(p);
  ++emitted_;
}

void ParticleSystem::LateUpdate() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  Step(dt);
}

void ParticleSystem::Step(float dt) {
  // Move and age what is alive.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, so i stays put to process it next; the order of particles
      // is not preserved.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    ++i;
  }

  if (burstFired_.size() != bursts.size()) burstFired_.resize(bursts.size(), 0);  // bursts may change any time
  if (emitting_) {
    float active = dt;
    if (delayLeft_ > 0) {
      float used = std::min(delayLeft_, dt);
      // Only the time left after the delay emits: a delay of 0.02 in a step of 0.05 leaves 0.03.
      delayLeft_ -= used;
      active -= used;
    }
    while (active > 0 && emitting_) {
      const float cycleLeft = duration > 0 ? duration - time_ : active;
      // Slices end at the cycle's end: at time 4.98 of 5, a step of 0.05 runs 0.02 here and 0.03
      // in the next cycle. Without a duration, one slice takes everything.
      const float slice = std::min(active, std::max(0.0f, cycleLeft));
      const float t1 = time_ + slice;
      // Rate emission, spread over the slice so fast emitters do not clump.
      rateCarry_ += std::max(0.0f, rateOverTime) * slice;
      // The small allowance counts a sum that rounding left just short of a whole; the carry then
      // goes slightly negative and evens out.
      const int n = static_cast<int>(std::floor(rateCarry_ + 1e-4f));
      rateCarry_ -= static_cast<float>(n);
      for (int k = 0; k < n; ++k) {
        std::size_t before = particles_.size();
        EmitOne();
        if (particles_.size() > before) {
          Particle& p = particles_.back();
          // Births are spaced back from the slice's end: four in 0.1 s start aged 0.075, 0.05,
          // 0.025 and 0.
          const float back = slice * static_cast<float>(n - 1 - k) / static_cast<float>(n);
          p.age += back;
          p.position += p.velocity * back;
        }
      }
      for (std::size_t b = 0; b < bursts.size(); ++b) {
        const ParticleBurst& burst = bursts[b];
        while (burstFired_[b] < std::max(1, burst.cycles)) {
          const float at = burst.time + static_cast<float>(burstFired_[b]) * burst.interval;
          // A burst due exactly at t1 waits for the next slice, except in the slice that closes
          // the cycle, where one timed at the duration itself still fires.
          if (at >= t1 && !(slice == cycleLeft && at <= duration)) break;
          Emit(burst.count);
          ++burstFired_[b];
        }
      }
      time_ = t1;
      active -= slice;
      if (duration > 0 && time_ >= duration - 1e-6f) {
        if (looping) {
          time_ = 0;
          ++cycle_;
          // Lets every burst fire again in the new cycle.
          std::fill(burstFired_.begin(), burstFired_.end(), 0);
        } else {
          time_ = duration;
          emitting_ = false;
        }
      }
      if (slice <= 0 && active > 0 && !looping) break;
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;

  hasBounds_ = !particles_.empty();
  if (hasBounds_) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f, pad = 0;
    for (const Particle& p : particles_) {
      x0 = std::min(x0, p.position.x); x1 = std::max(x1, p.position.x);
      y0 = std::min(y0, p.position.y); y1 = std::max(y1, p.position.y);
      // Padding by the full size, not half, also covers turned quads: a unit square's corner
      // reaches about 0.71 from its centre.
      pad = std::max({pad, p.size, p.endSize});
    }
    pad *= std::max(1.0f, aspect);
    bounds_ = {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
  }
}

bool ParticleSystem::GetWorldBounds(Rect& bounds) const {
  if (!gameObject()) return false;
  if (!hasBounds_) {
    Vector3 p = gameObject()->transform().position();
    bounds = {p.x, p.y, 0, 0};
    return true;
  }
  if (simulationSpace == ParticleSimulationSpace::World) {
    bounds = bounds_;
    return true;
  }
  const Affine2 m = gameObject()->transform().LocalToWorld();
  // All four corners are needed, because under rotation any of them can become an extreme.
  Vector2 c[4] = {m.Apply({bounds_.x, bounds_.y}), m.Apply({bounds_.x + bounds_.width, bounds_.y}),
                  m.Apply({bounds_.x, bounds_.y + bounds_.height}),
                  m.Apply({bounds_.x + bounds_.width, bounds_.y + bounds_.height})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& v : c) {
    x0 = std::min(x0, v.x); x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y); y1 = std::max(y1, v.y);
  }
  bounds = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

void ParticleSystem::Draw(RenderContext& context) {
  if (particles_.empty()) return;
  const bool world = simulationSpace == ParticleSimulationSpace::World;
  // World positions already include the object's transform from birth; the matching PopTransform
  // is at the end.
  if (world) context.PushSpaceRoot();
  vertices_.clear();
  indices_.clear();
  const TextureHandle& tex = look == ParticleLook::Disc ? SoftDisc() : look == ParticleLook::Texture ? texture : TextureHandle{};
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Age can pass the lifetime through the head start given at birth, hence the clamp on t above.
    const float size = p.size + (p.endSize - p.size) * t;
    if (size <= 0) continue;
    Color c = useEndColor ? Color::Lerp(p.color, endColor, t) : p.color;
    // Scales whatever alpha the colour has by now: endAlpha 0 halves it at mid-life.
    c.a *= 1.0f + (endAlpha - 1.0f) * t;
    if (c.a <= 0.002f) continue;
    const float hx = size * 0.5f, hy = size * 0.5f * aspect;
    const float a = p.rotation * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    // Half-width and half-height vectors turned by the rotation; each corner is the centre plus or
    // minus both.
    const Vector2 ax{cs * hx, sn * hx}, ay{-sn * hy, cs * hy};
    const int base = static_cast<int>(vertices_.size());
    // Top-left first, clockwise on screen: an upright quad then takes the software renderer's blit.
    vertices_.push_back({p.position - ax + ay, c, {0, 0}});
    vertices_.push_back({p.position + ax + ay, c, {1, 0}});
    vertices_.push_back({p.position + ax - ay, c, {1, 1}});
    vertices_.push_back({p.position - ax - ay, c, {0, 1}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  context.FillTriangles(vertices_, indices_, tex);
  if (world) context.PopTransform();
}

}  // namespace engine
