/*
 * Tests when a ScreenHold stops counting as active. A token from ScreenHold::For is tied to an
 * owner object, and the static Active tells whether some hold is left. The fixture registers two
 * scenes, so an owner can also vanish through a scene change.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/ScreenHold.hpp"
#include "support/EngineFixture.hpp"

using engine::ScreenHold;

namespace {

class ScreenHoldTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine_->RegisterScene("First", [](engine::Scene& s) { s.CreateObject("Overlay"); });
    engine_->RegisterScene("Second", [](engine::Scene& s) { s.CreateObject("Other"); });
    engine_->LoadSceneNow("First");
  }
  engine::GameObject& Overlay() { return *engine::GameObject::Find("Overlay"); }
};

TEST_F(ScreenHoldTest, AHoldEndsWithItsTokenItsReleaseOrItsOwner) {
  enum Way { Released, TokenGone, OwnerDestroyed, OwnersSceneUnloaded };
  for (Way way : {Released, TokenGone, OwnerDestroyed, OwnersSceneUnloaded}) {
    SCOPED_TRACE(way);
    // Loading the scene anew gives each round a fresh overlay, since earlier rounds may have
    // destroyed or unloaded theirs.
    engine_->LoadSceneNow("First");
    std::optional<ScreenHold> hold = ScreenHold::For(Overlay());
    ASSERT_TRUE(ScreenHold::Active());
    EXPECT_TRUE(*hold);
    switch (way) {
      case Released:
        hold->Release();
        break;
      case TokenGone:
        hold.reset();
        break;
      case OwnerDestroyed:
        engine::Destroy(&Overlay());
        break;
      case OwnersSceneUnloaded:
        engine_->LoadSceneNow("Second");
        break;
    }
    Step();
    EXPECT_FALSE(ScreenHold::Active());
    // Only TokenGone empties the optional; in the other rounds the token outlives its hold and
    // must read false.
    if (hold) {
      EXPECT_FALSE(*hold);
    }
  }
}

TEST_F(ScreenHoldTest, HoldsCountEachOwnerAndAMovedTokenKeepsItsHold) {
  ScreenHold first = ScreenHold::For(Overlay());
  ScreenHold second = ScreenHold::For(Overlay());
  first.Release();
  EXPECT_TRUE(ScreenHold::Active());
  ScreenHold moved = std::move(second);
  EXPECT_FALSE(second);  // NOLINT(bugprone-use-after-move): a moved-from token holds nothing
  EXPECT_TRUE(moved);
  second.Release();
  EXPECT_TRUE(ScreenHold::Active());
  // Assigning an empty token gives up the hold that moved had, which was the last one.
  moved = ScreenHold{};
  EXPECT_FALSE(ScreenHold::Active());
}

}  // namespace
