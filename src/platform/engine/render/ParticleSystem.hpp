#pragma once
// A small particle emitter: a rate over time and timed bursts, random lifetime, speed, direction, size,
// colour and spin within ranges, gravity and drag, a point, box or circle to emit from, world or local
// simulation. Enough for dirt spray, snowfall, fire, confetti and fireworks. Simulated on scaled time in
// LateUpdate (or unscaled when asked); randomness comes from a generator seeded from engine::Random when the
// system is created, so runs repeat exactly. All particles of a system are drawn in one batch.
#include <cstdint>
#include <vector>

#include "platform/engine/render/Drawable.hpp"
#include "platform/engine/render/RenderContext.hpp"
#include "platform/engine/render/Texture.hpp"

namespace engine {

struct ParticleRange {
  float min = 0, max = 0;
  constexpr ParticleRange() = default;
  constexpr ParticleRange(float both) : min(both), max(both) {}  // NOLINT: a constant reads as a range
  constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
  float time = 0;      // seconds into each cycle of the system
  int count = 10;
  int cycles = 1;      // how many times it fires per cycle of the system
  float interval = 0.1f;
};

enum class ParticleShape { Point, Box, Circle };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleLook { Disc, Square, Texture };

class ParticleSystem : public Drawable {
 public:
  ParticleSystem();

  // Timing.
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0.0f;       // seconds after Play before emission begins
  bool prewarm = false;          // a looping system starts as if it had run one whole cycle
  bool useUnscaledTime = false;
  int maxParticles = 1000;

  // Emission.
  float rateOverTime = 10.0f;    // particles per second
  std::vector<ParticleBurst> bursts;

  // Each particle when born.
  ParticleRange startLifetime{1.0f, 1.0f};
  ParticleRange startSpeed{1.0f, 2.0f};
  float angle = 90.0f;           // emission direction, degrees, in the object's local space (90 = up)
  float spread = 30.0f;          // full width of the cone of directions, degrees (360 = every way)
  ParticleRange startSize{0.1f, 0.1f};     // world (or local) units across
  ParticleRange endSizeScale{1.0f, 1.0f};  // size at death as a multiple of the start size
  ParticleRange startRotation{0.0f, 0.0f};     // degrees
  ParticleRange angularVelocity{0.0f, 0.0f};   // degrees per second
  Color startColor = Color::white();
  Color startColorMax = Color::white();  // each particle's colour is a random mix of the two...
  std::vector<Color> palette;            // ...or, when not empty, one of these
  bool useEndColor = false;
  Color endColor = Color::white();       // reached at death when useEndColor
  float endAlpha = 1.0f;                 // alpha multiplier reached at death

  // Motion.
  Vector2 gravity{0.0f, 0.0f};   // units per second squared, in the simulation space
  float drag = 0.0f;             // fraction of speed lost per second
  Vector2 inheritVelocity{0.0f, 0.0f};  // added to every new particle's velocity (e.g. the bike's)

  // Where particles are born, around the object's origin.
  ParticleShape shape = ParticleShape::Point;
  Vector2 boxSize{1.0f, 1.0f};
  float radius = 0.5f;
  Vector2 shapeOffset{0.0f, 0.0f};
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;

  // Look.
  ParticleLook look = ParticleLook::Disc;
  TextureHandle texture;          // for ParticleLook::Texture
  float aspect = 1.0f;            // height / width of squares and textures (confetti strips < 1)

  void Play();
  // Stops emitting; living particles play out unless clear is true.
  void Stop(bool clear = false);
  void Clear();
  // Emits n particles now, whether playing or not.
  void Emit(int count);
  // Runs the simulation by dt seconds (LateUpdate does this each frame).
  void Simulate(float dt);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  // Total born since creation (tests and tuning).
  std::uint64_t emittedCount() const { return emitted_; }

  void Awake() override;
  void LateUpdate() override;
  void Draw(RenderContext& context) override;
  bool GetWorldBounds(Rect& bounds) const override;

  struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age;
    float lifetime;
    float size;
    float endSize;
    float rotation;
    float angularVelocity;
    Color color;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  float Next();  // 0..1
  float Pick(ParticleRange r) { return r.min + (r.max - r.min) * Next(); }
  void EmitOne();
  void Step(float dt);

  std::vector<Particle> particles_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::uint64_t rng_ = 0x853c49e6748fea9bULL;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float delayLeft_ = 0;
  float rateCarry_ = 0;
  int cycle_ = 0;
  std::vector<int> burstFired_;  // per burst: cycles fired in the current cycle of the system
  std::uint64_t emitted_ = 0;
  Rect bounds_{};
  bool hasBounds_ = false;
};

}  // namespace engine
