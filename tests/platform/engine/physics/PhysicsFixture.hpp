/*
 * Sets up an engine with one physics world for each test and offers builders that place ground,
 * balls and crates in its scene. The builders return the component a test is most likely to steer;
 * the rest is reached through its gameObject(). ContactRecorder can be added to such an object to
 * count callbacks and keep their data. Teardown runs in a fixed order, so objects leave while the
 * world still exists.
 */
#pragma once
// A headless engine with a physics world, and builders for the small scenes the physics tests use.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/physics/BoxCollider2D.hpp"
#include "platform/engine/physics/CircleCollider2D.hpp"
#include "platform/engine/physics/Collision2D.hpp"
#include "platform/engine/physics/EdgeCollider2D.hpp"
#include "platform/engine/physics/Physics2D.hpp"
#include "platform/engine/physics/PhysicsWorld.hpp"
#include "platform/engine/physics/PolygonCollider2D.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "platform/engine/physics/WheelJoint2D.hpp"
#include "support/EngineFixture.hpp"

namespace physicstest {

// Counts the contact callbacks its object receives and keeps the last collision.
class ContactRecorder : public engine::Component {
 public:
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    ++enters;
    last = c;
    // Kept separately because a later Stay or Exit replaces last, while tests want the data of the
    // impact itself.
    lastEnter = c;
  }
  void OnCollisionStay2D(const engine::Collision2D& c) override {
    ++stays;
    last = c;
  }
  void OnCollisionExit2D(const engine::Collision2D& c) override {
    ++exits;
    last = c;
  }
  void OnTriggerEnter2D(engine::Collider2D& other) override {
    ++triggerEnters;
    // Stores a plain pointer, so the collider must still exist when a test follows it. The exit
    // callback leaves it set.
    lastTrigger = &other;
  }
  void OnTriggerExit2D(engine::Collider2D&) override { ++triggerExits; }
  int enters = 0, stays = 0, exits = 0, triggerEnters = 0, triggerExits = 0;
  engine::Collision2D last, lastEnter;
  engine::Collider2D* lastTrigger = nullptr;
};

class PhysicsFixture : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    world_ = std::make_unique<engine::PhysicsWorld>();
  }
  void TearDown() override {
    // Shutdown comes before the world is released, and the base teardown follows last. Resetting
    // world_ does nothing if a test has already dropped it.
    if (engine_) engine_->Shutdown();
    world_.reset();
    EngineFixture::TearDown();
  }

  // One physics step per Step(): the fixed step matches the frame.
  void OneStepPerFrame() { engine::Time::fixedDeltaTime = 1.0f / 60.0f; }

  engine::GameObject& Object(const std::string& name, engine::Vector2 at, engine::Transform* parent = nullptr) {
    auto& g = scene().CreateObject(name, parent);
    // The position is local: with a parent, it is an offset from that parent.
    g.transform().localPosition = {at.x, at.y, 0};
    return g;
  }
  // A static box whose top face is at `top`.
  engine::BoxCollider2D* Ground(float top = 0, float width = 200, engine::Vector2 center = {0, 0}) {
    // The box is 1 high and centred on its object, so top = 0 puts the centre at -0.5. Without a
    // Rigidbody2D it stays put.
    auto& g = Object("Ground", {center.x, top - 0.5f});
    auto* box = g.AddComponent<engine::BoxCollider2D>();
    box->SetSize({width, 1});
    return box;
  }
  engine::Rigidbody2D* Ball(const std::string& name, engine::Vector2 at, float radius = 0.5f,
                            engine::Transform* parent = nullptr) {
    auto& g = Object(name, at, parent);
    auto* body = g.AddComponent<engine::Rigidbody2D>();
    g.AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
    return body;
  }
  // The size is the full width and height: a default crate at y = 3 has its underside at 2.5.
  engine::Rigidbody2D* Crate(const std::string& name, engine::Vector2 at, engine::Vector2 size = {1, 1}) {
    auto& g = Object(name, at);
    auto* body = g.AddComponent<engine::Rigidbody2D>();
    g.AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return body;
  }

  std::unique_ptr<engine::PhysicsWorld> world_;
};

}  // namespace physicstest
