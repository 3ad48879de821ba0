// Named prefabs: a scene registers a builder under an asset name and components instantiate it by name.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Scene.hpp"
#include "support/EngineFixture.hpp"

namespace {

// Records that Awake ran, so a test can see whether the lifecycle reached an object nested inside
// a prefab.
class Woken : public engine::Component {
 public:
  void Awake() override { awake = true; }
  bool awake = false;
};

class ResourcesPrefab : public testsupport::EngineFixture {
 protected:
  // Registrations are reached through static calls and can outlast a test, and one builder
  // captures a local by reference, so the name is dropped before that builder could run again.
  // This also runs after a test that already unregistered the name.
  void TearDown() override {
    engine::Resources::UnregisterPrefab("Thing");
    EngineFixture::TearDown();
  }
};

TEST_F(ResourcesPrefab, InstantiatesTheRegisteredBuilderWithItsLifecycleRunAtOnce) {
  int built = 0;
  engine::Resources::RegisterPrefab("Thing", [&](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
    ++built;
    auto& g = s.CreateObject("Thing", parent);
    // The component sits on a child, so the check below proves that Awake reaches the whole built
    // tree and not just the returned root.
    s.CreateObject("Part", &g.transform()).AddComponent<Woken>();
    return g;
  });
  EXPECT_TRUE(engine::Resources::HasPrefab("Thing"));
  engine::GameObject* a = engine::Resources::InstantiatePrefab("Thing");
  auto& holder = scene().CreateObject("Holder");
  engine::GameObject* b = engine::Resources::InstantiatePrefab("Thing", &holder.transform());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  // The builder runs once per instantiation; there is no shared instance to copy.
  EXPECT_EQ(built, 2);
  EXPECT_EQ(b->transform().parent(), &holder.transform());
  // No frame is stepped here, so Awake must have run before InstantiatePrefab returned.
  EXPECT_TRUE(a->transform().Find("Part")->gameObject().GetComponent<Woken>()->awake);
}

TEST_F(ResourcesPrefab, AnUnknownNameGivesNothingAndAWarning) {
  EXPECT_EQ(engine::Resources::InstantiatePrefab("Nowhere"), nullptr);
  EXPECT_TRUE(Logged("No prefab named \"Nowhere\""));
  engine::Resources::RegisterPrefab("Thing", [](engine::Scene& s, engine::Transform* p) -> engine::GameObject& {
    return s.CreateObject("Thing", p);
  });
  engine::Resources::UnregisterPrefab("Thing");
  EXPECT_FALSE(engine::Resources::HasPrefab("Thing"));
  EXPECT_EQ(engine::Resources::InstantiatePrefab("Thing"), nullptr);
}

TEST_F(ResourcesPrefab, RegisteringANameAgainReplacesItsBuilder) {
  engine::Resources::RegisterPrefab("Thing", [](engine::Scene& s, engine::Transform* p) -> engine::GameObject& {
    return s.CreateObject("First", p);
  });
  engine::Resources::RegisterPrefab("Thing", [](engine::Scene& s, engine::Transform* p) -> engine::GameObject& {
    return s.CreateObject("Second", p);
  });
  // Only the later builder's object name shows up, so a second registration overwrites the first.
  EXPECT_EQ(engine::Resources::InstantiatePrefab("Thing")->name, "Second");
}

}  // namespace
