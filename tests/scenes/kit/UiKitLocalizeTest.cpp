// A localised kit label follows the selected language and outlives nothing it points at.
#include <gtest/gtest.h>

#include "menu/AudioClipManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/localization/Localization.hpp"
#include "scenes/kit/UiKit.hpp"
#include "support/EngineFixture.hpp"

using namespace game;

namespace {

// Localization is global state, so it is reset on both sides of each test. The resource root goes
// back to its default before Initialize runs, so a root set elsewhere has no effect on it.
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
  // The label is built with an empty text, so "PLAY" can only have come from the key.
  engine::Text& play = kit::Localize(kit::Label(root, "Play", "", kit::Place::Centre({300, 80})), "play");
  EXPECT_EQ(play.text, "PLAY");
  ASSERT_TRUE(engine::Localization::SetSelectedLocale("de"));
  EXPECT_EQ(play.text, "SPIELEN");

  // Once the label is gone a change of locale reaches nothing.
  engine::Destroy(play.gameObject());
  Step();
  EXPECT_TRUE(engine::Localization::SetSelectedLocale("ru"));
}

// The caption's and the icon's boxes on the button's face, centred on the face.
struct Group {
  float iconLeft, iconRight, captionLeft, captionRight;
};
// Reads both boxes from the button's first child, which holds the icon and the caption. An edge is
// the centre minus or plus half the width: a box at 10 that is 40 wide runs from -10 to 30. A
// missing child fails the test and gives a box of zero width.
Group GroupOf(engine::Button& button) {
  engine::GameObject& content = button.gameObject()->transform().GetChild(0)->gameObject();
  auto box = [&](const char* name) {
    for (auto& child : content.children())
      if (child->name == name) {
        auto* rt = child->GetComponent<engine::RectTransform>();
        return std::pair{rt->anchoredPosition.x - rt->sizeDelta.x / 2, rt->anchoredPosition.x + rt->sizeDelta.x / 2};
      }
    ADD_FAILURE() << name;
    return std::pair{0.0f, 0.0f};
  };
  auto [iconLeft, iconRight] = box("Icon");
  auto [captionLeft, captionRight] = box("Label");
  return {iconLeft, iconRight, captionLeft, captionRight};
}

TEST_F(UiKitLocalizeTest, AnIconButtonLaysItsCaptionOutAgainWhenTheLanguageChangesIt) {
  engine::GameObject& root = *kit::MakeCanvas(scene(), "Canvas", 0).gameObject();
  engine::Button& play =
      kit::Localize(kit::Button(root, "Play", "PLAY", kit::ButtonStyle::Primary, kit::Place::Centre({560, 180}),
                                MenuSounds::Button, nullptr, IconKind::Play),
                    "play");
  // The boxes are read only after a step, which gives the layout a frame to place them.
  Step();
  const Group english = GroupOf(play);
  ASSERT_TRUE(engine::Localization::SetSelectedLocale("ru"));  // ИГРАТЬ: wider than PLAY
  Step();
  const Group russian = GroupOf(play);
  EXPECT_LT(russian.iconLeft, english.iconLeft) << "the icon makes room for the longer word";
  EXPECT_GT(russian.captionRight - russian.captionLeft, english.captionRight - english.captionLeft);
  EXPECT_LE(russian.iconRight, russian.captionLeft);
  // Edges of a centred pair are opposite numbers, such as -100 and 100, so their sum is near 0.
  EXPECT_NEAR(russian.iconLeft + russian.captionRight, 0, 4) << "the pair stays centred";

  // A caption far wider than the face gets the room there is and no more; its text then shrinks into it.
  engine::Text* caption = play.gameObject()->GetComponentInChildren<engine::Text>(true);
  ASSERT_NE(caption, nullptr);
  // The text is set directly, with no change of locale, so the layout has to react to the caption
  // itself.
  caption->text = "A CAPTION FAR TOO LONG FOR ANY BUTTON OF THIS SIZE";
  Step();
  const Group crowded = GroupOf(play);
  // The face is 560 wide, so it runs from -280 to 280. With 24 kept free at each side and the
  // small slack, the limits are -257 on the left and 261 on the right.
  EXPECT_GE(crowded.iconLeft, -280 + 24 - 1);
  EXPECT_LE(crowded.captionRight, 280 - 24 + 4 + 1);
}

}  // namespace
