#pragma once
// Collects Box2D's contact begin/end notices during a step (and during world changes) per collider pair, and
// delivers the pair's Enter/Stay/Exit callbacks afterwards, when the world is unlocked. A collider pair
// counts as touching while any of its fixture contacts touches, so a chain with many edges or a split
// polygon enters once.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.hpp"
#include "platform/engine/physics/Collision2D.hpp"

namespace engine {
class Collider2D;
class Component;
}  // namespace engine

namespace engine::detail {

class ContactTracker final : public b2ContactListener {
 public:
  using FixtureMap = std::unordered_map<const b2Fixture*, Collider2D*>;
  explicit ContactTracker(const FixtureMap& owners) : owners_(owners) {}

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // Runs the callbacks of this step. Game code may change the world meanwhile.
  void Deliver();
  // Forgets pairs with a destroyed side (nobody is left to tell), so unloads leave nothing behind.
  void Purge();
  void Clear();
  int pairCount() const { return static_cast<int>(pairs_.size()); }

 private:
  struct Key {
    std::uint64_t low, high;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::uint64_t>{}(k.low * 0x9E3779B97F4A7C15ull ^ k.high);
    }
  };
  struct Pair {
    Key key;
    Ref<Collider2D> a, b;  // a has the lower instance id: callbacks reach a's side first
    std::vector<b2Contact*> touching;
    bool trigger = false;
    bool entered = false;
    bool dead = false;
    Vector2 impactVelocity;  // b's velocity minus a's when the pair began touching
  };
  enum class Event { Enter, Stay, Exit };

  Pair* Find(const Key& key);
  void DeliverSide(const Key& key, Event event, bool sideA);
  static void Collect(Collider2D& self, std::vector<Ref<Component>>& out);

  const FixtureMap& owners_;
  std::vector<std::unique_ptr<Pair>> pairs_;
  std::unordered_map<Key, Pair*, KeyHash> index_;
};

}  // namespace engine::detail
