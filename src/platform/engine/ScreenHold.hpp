#pragma once
// A full-screen overlay (an ad) that holds the game, as a phone pauses an app its ad covers: while any hold
// is up, the game's input reads see nothing and scaled time stands still (no fixed steps, deltaTime 0,
// scaled waits, delayed calls and tweens wait), while real and unscaled time run on for the overlay itself.
// Time::timeScale keeps the game's own value. A hold belongs to an owner object and ends with the token,
// with Release, or with the owner's destruction (a scene unload too), so none is left behind. Main thread.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Object;

class ScreenHold {
 public:
  ScreenHold() = default;
  ~ScreenHold() { Release(); }
  ScreenHold(ScreenHold&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  ScreenHold& operator=(ScreenHold&& other) noexcept;
  ScreenHold(const ScreenHold&) = delete;
  ScreenHold& operator=(const ScreenHold&) = delete;

  static ScreenHold For(const Object& owner);
  void Release();
  explicit operator bool() const;

  // Any hold up whose owner still exists.
  static bool Active();
  // Ends every hold (a new engine starts free).
  static void ReleaseAll() { holds_.clear(); }

 private:
  struct Entry {
    std::uint64_t id;
    std::weak_ptr<const void> owner;
  };
  // Made before main, so it outlives the tokens that services keep in their function-local state.
  static inline std::vector<Entry> holds_;
  static inline std::uint64_t nextId_ = 1;
  std::uint64_t id_ = 0;
};

}  // namespace engine
