/*
 * Checks the component that keeps a displayed text in step with a localized reference, from being
 * enabled to being destroyed. MakeLabel() attaches it with a setter that stores the text in
 * `label` and counts the call in `sets`, so a test can tell a repeated delivery from a single one.
 * Each test loads the tables first and then changes the language, the reference or the active
 * state.
 */
#include "platform/services/localization/LocalizeStringEvent.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Scene.hpp"
#include "platform/services/localization/LocaleFolderFixture.hpp"
#include "platform/services/localization/Localization.hpp"

using namespace engine;

namespace {

class LocalizationEventTest : public testsupport::LocaleFolderFixture {
 protected:
  // A stand-in for a text widget: the event only knows its setter.
  std::string label;
  int sets = 0;
  LocalizeStringEvent& MakeLabel(GameObject& object, LocalizedString reference) {
    return *object.AddComponent<LocalizeStringEvent>(std::move(reference), [this](const std::string& text) {
      label = text;
      ++sets;
    });
  }
};

TEST_F(LocalizationEventTest, ShowsTheTextWhenEnabledAndFollowsTheLanguage) {
  Localization::Initialize();
  MakeLabel(scene().CreateObject("RetryCaption"), LocalizedString("UI", "retry"));
  EXPECT_EQ(label, "RETRY");
  Localization::SetSelectedLocale("de");
  EXPECT_EQ(label, "NOCHMAL");
  // One call from being enabled and one from the language change; a third would mean that a text
  // was delivered twice.
  EXPECT_EQ(sets, 2);
}

TEST_F(LocalizationEventTest, IgnoresChangesWhileDisabledAndCatchesUpWhenEnabledAgain) {
  Localization::Initialize();
  auto& object = scene().CreateObject("RetryCaption");
  auto& event = MakeLabel(object, LocalizedString("UI", "retry"));
  object.SetActive(false);
  Localization::SetSelectedLocale("de");
  EXPECT_EQ(label, "RETRY");
  // Enabling the component is not enough: its object must be active too, so the label keeps the
  // old text until SetActive(true).
  event.SetEnabled(true);  // still hidden by its object
  EXPECT_EQ(label, "RETRY");
  object.SetActive(true);
  EXPECT_EQ(label, "NOCHMAL");
  event.SetEnabled(false);
  Localization::SetSelectedLocale("fr");
  EXPECT_EQ(label, "NOCHMAL");
  event.SetEnabled(true);
  EXPECT_EQ(label, "REJOUER");
}

TEST_F(LocalizationEventTest, ANewReferenceWhileEnabledIsShownAtOnce) {
  Localization::Initialize();
  auto& event = MakeLabel(scene().CreateObject("Caption"), LocalizedString("UI", "retry"));
  event.SetTable("Race");
  EXPECT_EQ(label, "retry");  // Race has no "retry": the key shows until the entry follows
  event.SetEntry("go");
  EXPECT_EQ(label, "GO");
  // Here the reference is assigned directly, without a method of the event, and the new text must
  // still reach the setter.
  event.stringReference = LocalizedString("UI", "greet");
  event.stringReference.SetArguments({"Ana", "5"});
  EXPECT_EQ(label, "Hello Ana, 5 coins");
}

TEST_F(LocalizationEventTest, CreatedInsideASceneBuilderItWaitsForTheLifecycle) {
  Localization::Initialize();
  engine_->RegisterScene("Menu", [this](Scene& s) {
    MakeLabel(s.CreateObject("PlayCaption"), LocalizedString("Race", "go"));
    // While the builder runs the component is attached but not yet enabled, so nothing may be
    // delivered. The count of 1 after loading shows that enabling delivers once.
    EXPECT_EQ(sets, 0);
  });
  engine_->LoadSceneNow("Menu");
  EXPECT_EQ(label, "GO");
  EXPECT_EQ(sets, 1);
}

TEST_F(LocalizationEventTest, DestroyedLabelsHearNothingMore) {
  Localization::Initialize();
  auto& object = scene().CreateObject("Caption");
  MakeLabel(object, LocalizedString("UI", "retry"));
  Destroy(&object);
  // The step lets the destruction finish before the language changes; the label must then keep its
  // English text.
  Step();
  Localization::SetSelectedLocale("de");
  EXPECT_EQ(label, "RETRY");
  EXPECT_EQ(sets, 1);
}

// A text could reach the setter by three routes here: a new reference, a language change and an
// explicit refresh. None of them may try to call the setter that was not given.
TEST_F(LocalizationEventTest, AnEventWithoutSetterIsHarmless) {
  Localization::Initialize();
  auto& event = *scene().CreateObject("Caption").AddComponent<LocalizeStringEvent>();
  event.stringReference = LocalizedString("UI", "retry");
  EXPECT_TRUE(Localization::SetSelectedLocale("de"));
  event.RefreshString();
}

}  // namespace
