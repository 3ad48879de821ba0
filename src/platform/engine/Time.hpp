#pragma once
// The frame's clock, as game code reads it. The engine writes these at the start of each frame (and swaps
// deltaTime for fixedDeltaTime while fixed steps run). timeScale is the game's to set: 0 freezes scaled time,
// fixed steps and delayed calls; real-time waits and unscaled values go on.
namespace engine {

struct Time {
  static inline float timeScale = 1.0f;
  static inline float deltaTime = 0.0f;
  static inline float unscaledDeltaTime = 0.0f;
  static inline float fixedDeltaTime = 0.02f;
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  static inline float time = 0.0f;          // scaled seconds since start
  static inline float unscaledTime = 0.0f;
  static inline float fixedTime = 0.0f;
  static inline float realtimeSinceStartup = 0.0f;
  static inline int frameCount = 0;
  static inline bool inFixedTimeStep = false;

  static void Reset() {
    timeScale = 1.0f; deltaTime = 0; unscaledDeltaTime = 0; fixedDeltaTime = 0.02f; time = 0;
    unscaledTime = 0; fixedTime = 0; realtimeSinceStartup = 0; frameCount = 0; inFixedTimeStep = false;
  }
};

// Where real time comes from: the system's steady clock in a window, a manual clock headless and in tests.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() = 0;  // seconds, monotonic
};

class SteadyClock final : public Clock {
 public:
  double Now() override;
};

class ManualClock final : public Clock {
 public:
  double Now() override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

}  // namespace engine
