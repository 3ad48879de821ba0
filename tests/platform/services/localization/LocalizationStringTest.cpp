/*
 * Checks the localized reference and the subscriptions that deliver its text: when a delivery
 * happens, what ends it, and which object may go away first. Most tests collect the delivered
 * texts in `texts` through Record() and compare the whole list, so a missing, repeated or
 * misplaced delivery shows up. The last part ties subscriptions to scene components, whose
 * handlers must not run once their owner is destroyed.
 */
#include "platform/services/localization/LocalizedString.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/services/localization/LocaleFolderFixture.hpp"
#include "platform/services/localization/Localization.hpp"

using namespace engine;

namespace {

class LocalizationStringTest : public testsupport::LocaleFolderFixture {
 protected:
  std::vector<std::string> texts;
  LocalizedString::Handler Record() {
    // The handler writes to the fixture, so no subscription may outlive it. The tests keep theirs
    // in local variables, which end before the fixture does.
    return [this](const std::string& text) { texts.push_back(text); };
  }
};

TEST_F(LocalizationStringTest, SubscribingDeliversTheCurrentTextAtOnce) {
  Localization::Initialize();
  Localization::SetSelectedLocale("de");
  LocalizedString retry("UI", "retry");
  auto subscription = retry.SubscribeStringChanged(Record());
  EXPECT_TRUE(subscription.active());
  EXPECT_EQ(texts, std::vector<std::string>{"NOCHMAL"});
  EXPECT_EQ(retry.GetLocalizedString(), "NOCHMAL");
}

TEST_F(LocalizationStringTest, SubscribingBeforeInitialisationDeliversWhenTheTablesArrive) {
  LocalizedString retry("UI", "retry");
  auto subscription = retry.SubscribeStringChanged(Record());
  // There is no text to give yet, so the handler must not be called with the key or an empty
  // string as a placeholder.
  EXPECT_TRUE(texts.empty());
  Localization::Initialize();
  EXPECT_EQ(texts, std::vector<std::string>{"RETRY"});
}

TEST_F(LocalizationStringTest, EachLocaleChangeDeliversTheTranslationOnce) {
  Localization::Initialize();
  LocalizedString retry("UI", "retry");
  auto subscription = retry.SubscribeStringChanged(Record());
  Localization::SetSelectedLocale("de");
  // Selecting the locale that is already selected delivers nothing, which is why three selections
  // add only two texts.
  Localization::SetSelectedLocale("de");
  Localization::SetSelectedLocale("fr");
  EXPECT_EQ(texts, (std::vector<std::string>{"RETRY", "NOCHMAL", "REJOUER"}));
}

TEST_F(LocalizationStringTest, EndingTheSubscriptionStopsTheDeliveries) {
  Localization::Initialize();
  LocalizedString retry("UI", "retry");
  {
    // Leaving the block destroys the handle, and that alone must end the subscription.
    auto scoped = retry.SubscribeStringChanged(Record());
  }
  auto reset = retry.SubscribeStringChanged(Record());
  reset.Reset();
  EXPECT_FALSE(reset.active());
  reset.Reset();  // twice is harmless
  // Subscribing has already delivered "RETRY" twice. Clearing the list leaves only what might
  // still arrive after both subscriptions have ended.
  texts.clear();
  Localization::SetSelectedLocale("de");
  EXPECT_TRUE(texts.empty());
}

TEST_F(LocalizationStringTest, AMovedSubscriptionKeepsDeliveringAndAReplacedOneEnds) {
  Localization::Initialize();
  LocalizedString retry("UI", "retry"), go("Race", "go");
  std::vector<std::string> other;
  auto first = retry.SubscribeStringChanged(Record());
  LocalizedString::Subscription moved = std::move(first);
  EXPECT_FALSE(first.active());  // NOLINT(bugprone-use-after-move): a moved-from subscription is empty
  auto replaced = go.SubscribeStringChanged([&](const std::string& t) { other.push_back(t); });
  // Assigning over a live handle must end what it held, the one on `go`, and take over the one on
  // `retry`. If the old one lived on, the change to German would put a text in `other`.
  replaced = std::move(moved);
  texts.clear();
  other.clear();
  Localization::SetSelectedLocale("de");
  EXPECT_EQ(texts, std::vector<std::string>{"NOCHMAL"});
  EXPECT_TRUE(other.empty());
}

TEST_F(LocalizationStringTest, ArgumentsAndReferenceChangesReachTheSubscribers) {
  Localization::Initialize();
  LocalizedString greet("UI", "greet");
  greet.SetArguments({"Ana", "50"});
  auto subscription = greet.SubscribeStringChanged(Record());
  greet.SetArguments({"Ana", "60"});
  greet.SetArguments({"Ana", "60"});  // unchanged: nothing new
  Localization::SetSelectedLocale("de");
  // The arguments set earlier stay on the reference, but "NOCHMAL" has no placeholders, so they do
  // not show.
  greet.SetReference("UI", "retry");
  greet = LocalizedString("Race", "go");  // assignment keeps the subscribers
  // Subscribing gives the first text, and of the six changes after it the repeated arguments give
  // none and the other steps one each, in this order.
  EXPECT_EQ(texts, (std::vector<std::string>{"Hello Ana, 50 coins", "Hello Ana, 60 coins", "Hallo Ana, 60 Münzen",
                                             "NOCHMAL", "LOS"}));
  texts.clear();
  // A refresh delivers even though the text is the same as before, unlike setting equal arguments
  // again.
  greet.RefreshString();
  EXPECT_EQ(texts, std::vector<std::string>{"LOS"});
}

TEST_F(LocalizationStringTest, ACopyIsAnIndependentReference) {
  Localization::Initialize();
  LocalizedString original("UI", "retry");
  auto subscription = original.SubscribeStringChanged(Record());
  // The copy takes over the reference but not the subscribers. Pointing it at "go" must therefore
  // leave `texts` with the single "RETRY" from the original.
  LocalizedString copy = original;
  copy.SetReference("Race", "go");
  EXPECT_EQ(original.key(), "retry");
  EXPECT_EQ(copy.GetLocalizedString(), "GO");
  EXPECT_EQ(texts, std::vector<std::string>{"RETRY"});
}

// A reference that names nothing is a valid state, not a missing text: it delivers an empty string
// once, and no "has no text" line is logged.
TEST_F(LocalizationStringTest, AnEmptyReferenceDeliversAnEmptyTextWithoutWarnings) {
  Localization::Initialize();
  LocalizedString empty;
  EXPECT_TRUE(empty.IsEmpty());
  auto subscription = empty.SubscribeStringChanged(Record());
  EXPECT_EQ(texts, std::vector<std::string>{""});
  EXPECT_FALSE(Logged("has no text"));
}

TEST_F(LocalizationStringTest, TheStringMayDieBeforeItsSubscription) {
  Localization::Initialize();
  LocalizedString::Subscription subscription;
  {
    LocalizedString temporary("UI", "retry");
    // The handle is declared outside the block, so it outlives the string it came from. It must go
    // on translating by itself, with no access to the destroyed object.
    subscription = temporary.SubscribeStringChanged(Record());
  }
  Localization::SetSelectedLocale("de");
  EXPECT_EQ(texts, (std::vector<std::string>{"RETRY", "NOCHMAL"}));
}

TEST_F(LocalizationStringTest, AHandlerMayEndItsOwnSubscriptionWhileItRuns) {
  Localization::Initialize();
  LocalizedString retry("UI", "retry");
  // Declared before it is assigned so that the handler can refer to it. The first delivery,
  // "RETRY", runs inside SubscribeStringChanged(), when this variable is still empty, so the
  // handler resets it only on the later "NOCHMAL".
  LocalizedString::Subscription subscription;
  subscription = retry.SubscribeStringChanged([&](const std::string& text) {
    texts.push_back(text);
    // This ends the subscription whose handler is running at that moment, so the delivery must
    // survive losing it halfway. The later change to French must find nobody listening.
    if (text == "NOCHMAL") subscription.Reset();
  });
  Localization::SetSelectedLocale("de");
  Localization::SetSelectedLocale("fr");
  EXPECT_EQ(texts, (std::vector<std::string>{"RETRY", "NOCHMAL"}));
}

TEST_F(LocalizationStringTest, SubscriptionsOutlivingAServiceResetAreHarmless) {
  Localization::Initialize();
  LocalizedString retry("UI", "retry");
  auto subscription = retry.SubscribeStringChanged(Record());
  // The reset cuts the subscription off for good: initialising again does not connect it anew, so
  // the change to German adds nothing.
  Localization::Reset();
  Localization::Initialize();
  Localization::SetSelectedLocale("de");
  EXPECT_EQ(texts, std::vector<std::string>{"RETRY"});
  // Ending a subscription that the service has already dropped must do nothing.
  subscription.Reset();
}

// ---------------------------------------------------------------- owners that go away

// Shows the objective like the race's panel does: subscribes when it opens, follows the language.
class Panel : public Behaviour {
 public:
  LocalizedString localizedObjective{"UI", "retry"};
  std::vector<std::string> shown;
  void OnEnable() override {
    // Subscribing delivers at once, so each opening of the panel adds the text of the language
    // then selected, including a change made while it was closed.
    subscription = localizedObjective.SubscribeStringChanged([this](const std::string& t) { shown.push_back(t); });
  }
  void OnDisable() override { subscription.Reset(); }
  // Members are destroyed in reverse order, so this handle, declared after `shown`, ends before
  // the list its handler writes to.
  LocalizedString::Subscription subscription;
};

TEST_F(LocalizationStringTest, DestroyingTheOwnerBeforeALocaleChangeIsSafe) {
  Localization::Initialize();
  auto& object = scene().CreateObject("ObjectivePanel");
  // The Ref tests false once the component is destroyed, which the check after the step relies on;
  // a raw pointer could not tell.
  Ref<Panel> panel = object.AddComponent<Panel>();
  ASSERT_EQ(panel->shown, std::vector<std::string>{"RETRY"});
  Destroy(&object);
  Step();
  ASSERT_FALSE(panel);
  EXPECT_TRUE(Localization::SetSelectedLocale("de"));  // under ASan a stale listener would be caught here
}

TEST_F(LocalizationStringTest, AnOwnedSubscriptionHeldElsewhereStopsWhenItsOwnerIsDestroyed) {
  Localization::Initialize();
  auto& object = scene().CreateObject("Label");
  auto* owner = object.AddComponent<Panel>();
  // Disabling the panel ends its own subscription, so only the handler added below can write to
  // `shown`.
  owner->SetEnabled(false);
  LocalizedString go("Race", "go");
  int calls = 0;
  // The handler touches its owner; the subscription itself lives on outside it.
  auto subscription = go.SubscribeStringChanged(*owner, [owner, &calls](const std::string& t) {
    owner->shown.push_back(t);
    ++calls;
  });
  // Passing the owner to the call binds the deliveries to its life. Once it is destroyed, neither
  // the language change nor the refresh may call the handler, which would write through a dangling
  // pointer.
  EXPECT_EQ(calls, 1);
  Destroy(&object);
  Step();
  Localization::SetSelectedLocale("de");
  go.RefreshString();
  EXPECT_EQ(calls, 1);
  // The handle stays active although its deliveries have stopped: it tells whether a subscription
  // is held, not whether the owner still lives.
  EXPECT_TRUE(subscription.active());
}

TEST_F(LocalizationStringTest, APanelThatClosesAndReopensFollowsOnlyWhileOpen) {
  Localization::Initialize();
  auto& object = scene().CreateObject("ObjectivePanel");
  auto* panel = object.AddComponent<Panel>();
  object.SetActive(false);
  Localization::SetSelectedLocale("de");
  // Closing the object disabled the panel and ended its subscription, so the change to German
  // leaves no trace yet.
  EXPECT_EQ(panel->shown, std::vector<std::string>{"RETRY"});
  object.SetActive(true);
  Localization::SetSelectedLocale("fr");
  // "NOCHMAL" comes from subscribing again on reopening, "REJOUER" from following the language
  // while open.
  EXPECT_EQ(panel->shown, (std::vector<std::string>{"RETRY", "NOCHMAL", "REJOUER"}));
}

}  // namespace
