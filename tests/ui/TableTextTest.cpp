// Labels filled at run time from the string tables follow the language, keep their arguments, and never read as
// a key when the tables cannot give the entry.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/localization/Localization.hpp"
#include "scenes/kit/UiKit.hpp"
#include "support/EngineFixture.hpp"
#include "ui/TableText.hpp"

using namespace game;
using engine::Localization;

namespace {

// Localisation is process-wide, so it is reset on both sides of a test; otherwise a language
// chosen in one would still be selected in the next.
class TableTextTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Resources::SetRoot({});
    Localization::Reset();
  }
  void TearDown() override {
    Localization::Reset();
    EngineFixture::TearDown();
  }
  engine::Text& Label(const char* name = "Label") { return *scene().CreateObject(name).AddComponent<engine::Text>(); }
  // Passed to every call for the label, so that a later call can replace or stop what an earlier
  // one set up to follow the language.
  engine::Ref<engine::LocalizeStringEvent> follower_;
};

TEST_F(TableTextTest, WithoutTheTablesTheEnglishTextShowsWithItsArguments) {
  engine::Text& label = Label();
  // Localisation has not been initialised yet, so the English pattern passed in is used, with {0}
  // filled from the argument list.
  ShowTableText(&label, follower_, "reward_coins", "Congratulations!! \nYou Got {0} Coins", {"500"});
  EXPECT_EQ(label.text, "Congratulations!! \nYou Got 500 Coins");

  Localization::Initialize();
  ShowTableText(&label, follower_, "no_such_entry", "Plain {0}", {"words"});
  EXPECT_EQ(label.text, "Plain words") << "an entry the tables lack shows the English text, not its key";
  // The language change must not replace the fallback with the missing key or drop its argument.
  ASSERT_TRUE(Localization::SetSelectedLocale("de"));
  EXPECT_EQ(label.text, "Plain words");
}

TEST_F(TableTextTest, ALabelFollowsEveryChangeOfLanguageWithTheSameArgumentsUntilItShowsSomethingElse) {
  Localization::Initialize();
  engine::Text& label = Label();
  ShowTableText(&label, follower_, "reward_coins", "Congratulations!! \nYou Got {0} Coins", {"500"});
  EXPECT_EQ(label.text, "Congratulations!! \nYou Got 500 Coins");
  // Nothing calls ShowTableText again here: the change of language itself rewrites the label, with
  // the stored argument.
  ASSERT_TRUE(Localization::SetSelectedLocale("de"));
  EXPECT_EQ(label.text, "Glückwunsch!! \nDu hast 500 Münzen erhalten");

  // A new amount replaces the old one for later changes too.
  ShowTableText(&label, follower_, "reward_coins", "Congratulations!! \nYou Got {0} Coins", {"1500"});
  ASSERT_TRUE(Localization::SetSelectedLocale("ru"));
  EXPECT_EQ(label.text, "Поздравляем!! \nТы получаешь монеты: 1500");

  // A number reads the same everywhere: the next change of language leaves it alone.
  ShowFixedText(&label, follower_, "2500");
  ASSERT_TRUE(Localization::SetSelectedLocale("en"));
  EXPECT_EQ(label.text, "2500");
}

TEST_F(TableTextTest, ACaptionTheBuilderLocalisedIsTakenOverNotFoughtOver) {
  Localization::Initialize();
  // The builder has already attached a follower for "continue" to this label, one that follower_
  // knows nothing about.
  engine::Text& caption = kit::Localize(Label("Caption"), "continue");
  EXPECT_EQ(caption.text, "CONTINUE");
  ShowTableText(&caption, follower_, "retry", "RETRY");
  EXPECT_EQ(caption.text, "RETRY");
  ASSERT_TRUE(Localization::SetSelectedLocale("de"));
  EXPECT_EQ(caption.text, "NOCHMAL") << "the builder's caption must not come back";
  // One component means the existing follower was given the new entry. A second one would leave
  // two writers, and the last to run would win at each language change.
  EXPECT_EQ(caption.gameObject()->GetComponents<engine::LocalizeStringEvent>().size(), 1u);
}

TEST_F(TableTextTest, AHiddenLabelShowsTheSelectedLanguageWhenItIsShownAgain) {
  Localization::Initialize();
  engine::Text& label = Label();
  ShowTableText(&label, follower_, "retry", "RETRY");
  label.gameObject()->SetActive(false);
  // The label is inactive while the language changes, so it has to catch up when it is shown
  // again.
  ASSERT_TRUE(Localization::SetSelectedLocale("ru"));
  label.gameObject()->SetActive(true);
  EXPECT_EQ(label.text, "ЕЩЁ РАЗ");
  // Gone labels are skipped without harm.
  engine::Destroy(label.gameObject());
  Step();
  ShowTableText(nullptr, follower_, "retry", "RETRY");
  // follower_ still refers to a destroyed label's component here; changing the language must get
  // past it.
  EXPECT_TRUE(Localization::SetSelectedLocale("de"));
}

}  // namespace
