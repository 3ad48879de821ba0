/*
 * Turns Box2D's contact callbacks into enter, stay and exit messages for components. BeginContact
 * and EndContact only record which contacts touch, grouped by collider pair; Deliver later
 * compares that with what was already reported and calls both sides. pairs_ owns the pairs in
 * order of creation and index_ finds them by key, so the two must change together. Callbacks can
 * run game code that alters the pairs, which is why pairs are looked up again by key.
 */
#include "platform/engine/physics/detail/ContactTracker.hpp"

#include <algorithm>

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/physics/Collider2D.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"

namespace engine::detail {
namespace {

Vector2 VelocityOf(const Collider2D& collider) {
  Rigidbody2D* body = collider.attachedRigidbody();
  return body ? body->velocity() : Vector2{};
}

bool Awake(const Collider2D& collider) {
  Rigidbody2D* body = collider.attachedRigidbody();
  return body && body->bodyType() != RigidbodyType2D::Static && !body->IsSleeping();
}

}  // namespace

ContactTracker::Pair* ContactTracker::Find(const Key& key) {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : it->second;
}

void ContactTracker::BeginContact(b2Contact* contact) {
  auto fa = owners_.find(contact->GetFixtureA()), fb = owners_.find(contact->GetFixtureB());
  if (fa == owners_.end() || fb == owners_.end() || fa->second == fb->second) return;
  Collider2D* a = fa->second;
  Collider2D* b = fb->second;
  // Lower instance ID first, so both fixture orders meet in one pair: IDs 9 and 4 give the key {4,
  // 9}.
  if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
  Key key{a->GetInstanceID(), b->GetInstanceID()};
  Pair* pair = Find(key);
  if (!pair) {
    auto owned = std::make_unique<Pair>();
    pair = owned.get();
    pair->key = key;
    pair->a = Ref<Collider2D>(a);
    pair->b = Ref<Collider2D>(b);
    pairs_.push_back(std::move(owned));
    index_[key] = pair;
  }
  pair->trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  // Taken at the first touch, as the solver changes the velocities afterwards. It is b's velocity
  // minus a's: with a at rest and b falling at (0, -5), side a is told (0, -5) and side b (0, 5).
  if (pair->touching.empty() && !pair->entered) pair->impactVelocity = VelocityOf(*b) - VelocityOf(*a);
  // Colliders may have several fixtures, so one pair can hold several contacts; it ends when the
  // last is removed.
  pair->touching.push_back(contact);
}

void ContactTracker::EndContact(b2Contact* contact) {
  auto fa = owners_.find(contact->GetFixtureA()), fb = owners_.find(contact->GetFixtureB());
  if (fa == owners_.end() || fb == owners_.end()) return;
  std::uint64_t ia = fa->second->GetInstanceID(), ib = fb->second->GetInstanceID();
  Pair* pair = Find({std::min(ia, ib), std::max(ia, ib)});
  // The contact must go, because Deliver would otherwise read it after Box2D has freed it. The
  // emptied pair stays for Deliver to report.
  if (pair) std::erase(pair->touching, contact);
}

void ContactTracker::Collect(Collider2D& self, std::vector<Ref<Component>>& out) {
  GameObject* own = self.gameObject();
  if (!own) return;
  // Held as references, since a callback may destroy components later in the list.
  for (auto& c : own->components()) out.emplace_back(c.get());
  Rigidbody2D* body = self.attachedRigidbody();
  if (body && body->gameObject() && body->gameObject() != own)
    for (auto& c : body->gameObject()->components()) out.emplace_back(c.get());
}

// Tells one collider's side of the pair. All that is needed from the pair is copied out before the
// first callback, as a callback may remove it.
void ContactTracker::DeliverSide(const Key& key, Event event, bool sideA) {
  Pair* pair = Find(key);
  if (!pair) return;
  Ref<Collider2D> selfRef = sideA ? pair->a : pair->b;
  Ref<Collider2D> otherRef = sideA ? pair->b : pair->a;
  Collider2D* self = selfRef.get();
  if (!self || !otherRef) return;
  std::vector<Ref<Component>> targets;
  Collect(*self, targets);

  if (pair->trigger) {
    const char* what = event == Event::Enter ? "OnTriggerEnter2D" : "OnTriggerExit2D";
    for (auto& target : targets) {
      Component* c = target.get();
      Collider2D* other = otherRef.get();
      if (!other || !selfRef) break;
      if (!c || c->life().destroyed || !c->life().awoken) continue;
      Engine::Guard(c, what, [&] {
        if (event == Event::Enter)
          c->OnTriggerEnter2D(*other);
        else
          c->OnTriggerExit2D(*other);
      });
    }
    return;
  }

  Collision2D collision;
  Collider2D* other = otherRef.get();
  collision.relativeVelocity = event == Event::Enter ? (sideA ? pair->impactVelocity : -pair->impactVelocity)
                                                     : VelocityOf(*other) - VelocityOf(*self);
  for (b2Contact* contact : pair->touching) {
    if (!contact->IsTouching()) continue;
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    auto owner = owners_.find(contact->GetFixtureA());
    bool selfIsA = owner != owners_.end() && owner->second == self;
    // Box2D's normal points from fixture A to fixture B; it is flipped when self owns A, so that
    // it points towards self. For ground A under ball B the normal is (0, 1): the ball gets (0,
    // 1), the ground (0, -1).
    Vector2 normal = selfIsA ? Vector2{-world.normal.x, -world.normal.y} : Vector2{world.normal.x, world.normal.y};
    for (int i = 0; i < contact->GetManifold()->pointCount; ++i)
      collision.contacts.push_back({{world.points[i].x, world.points[i].y}, normal, world.separations[i]});
  }
  const char* what = event == Event::Enter  ? "OnCollisionEnter2D"
                     : event == Event::Stay ? "OnCollisionStay2D"
                                            : "OnCollisionExit2D";
  for (auto& target : targets) {
    Component* c = target.get();
    // Fetched again for each target, because the previous callback may have destroyed either
    // collider.
    self = selfRef.get();
    other = otherRef.get();
    if (!self || !other) break;
    if (!c || c->life().destroyed || !c->life().awoken) continue;
    // A callback before this one may have moved things between bodies; describe them as they are now.
    collision.collider = other;
    collision.otherCollider = self;
    collision.rigidbody = other->attachedRigidbody();
    collision.otherRigidbody = self->attachedRigidbody();
    collision.gameObject = other->gameObject();
    Engine::Guard(c, what, [&] {
      if (event == Event::Enter)
        c->OnCollisionEnter2D(collision);
      else if (event == Event::Stay)
        c->OnCollisionStay2D(collision);
      else
        c->OnCollisionExit2D(collision);
    });
  }
}

void ContactTracker::Deliver() {
  std::vector<Key> order;
  order.reserve(pairs_.size());
  // Walks a copy of the keys, so callbacks can add or remove pairs; those added meanwhile wait for
  // the next call.
  for (auto& pair : pairs_) order.push_back(pair->key);
  for (const Key& key : order) {
    Pair* pair = Find(key);
    if (!pair || pair->dead) continue;
    Collider2D* a = pair->a.get();
    Collider2D* b = pair->b.get();
    if (!a || !b) {
      // With a collider gone there is nobody to describe, so the pair is dropped without an exit
      // message.
      pair->dead = true;
      continue;
    }
    Event event;
    if (!pair->touching.empty()) {
      if (!pair->entered) {
        pair->entered = true;
        event = Event::Enter;
      } else {
        // Triggers get no stay message, and neither do collisions where both bodies are asleep,
        // static or absent.
        if (pair->trigger || (!Awake(*a) && !Awake(*b))) continue;
        event = Event::Stay;
      }
    } else {
      pair->dead = true;
      // A touch that began and ended between two deliveries is dropped without any message.
      if (!pair->entered) continue;
      event = Event::Exit;
    }
    DeliverSide(key, event, true);
    DeliverSide(key, event, false);
  }
  std::erase_if(pairs_, [this](const std::unique_ptr<Pair>& pair) {
    if (!pair->dead) return false;
    // Must happen while the pair, and with it the key, still exists.
    index_.erase(pair->key);
    return true;
  });
}

// Drops pairs that lost a collider, without sending exit messages.
void ContactTracker::Purge() {
  std::erase_if(pairs_, [this](const std::unique_ptr<Pair>& pair) {
    if (pair->a && pair->b) return false;
    index_.erase(pair->key);
    return true;
  });
}

void ContactTracker::Clear() {
  index_.clear();
  pairs_.clear();
}

}  // namespace engine::detail
