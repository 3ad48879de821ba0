// A localised kit label follows the selected language and outlives nothing it points at.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/localization/Localization.hpp"
#include "scenes/kit/UiKit.hpp"
#include "support/EngineFixture.hpp"

using namespace game;

namespace {

class UiKitLocalizeTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Resources::SetRoot({});
    engine::Localization::Reset();
    engine::Localization::Initialize();
  }
  void TearDown() override {
    engine::Localization::Reset();
    EngineFixture::TearDown();
  }
};

TEST_F(UiKitLocalizeTest, ALabelShowsItsKeyInTheSelectedLanguageAndFollowsEveryChange) {
  engine::GameObject& root = *kit::MakeCanvas(scene(), "Canvas", 0).gameObject();
  engine::Text& play = kit::Localize(kit::Label(root, "Play", "", kit::Place::Centre({300, 80})), "play");
  EXPECT_EQ(play.text, "PLAY");
  ASSERT_TRUE(engine::Localization::SetSelectedLocale("de"));
  EXPECT_EQ(play.text, "SPIELEN");

  // Once the label is gone a change of locale reaches nothing.
  engine::Destroy(play.gameObject());
  Step();
  EXPECT_TRUE(engine::Localization::SetSelectedLocale("ru"));
}

}  // namespace
