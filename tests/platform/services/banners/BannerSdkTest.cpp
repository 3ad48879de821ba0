/*
 * Runs the banner and app-open SDKs against known settings and checks loading, showing, events and
 * the parsing of the settings themselves. A test requests an ad, lets engine time pass the
 * configured latency, and then looks both at the SDK's state and at the events its callbacks
 * recorded. State can change a frame before the matching event is heard, because events travel
 * through the main thread queue, which is why many checks follow an extra step. The app-open tests
 * add the hold that a full-screen ad puts on game time and input.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/ScreenHold.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "platform/services/banners/BannerTestSupport.hpp"

using namespace engine;
using ::testing::ElementsAre;

namespace {

class BannerSdkTest : public bannertest::BannerFixture {};

TEST_F(BannerSdkTest, AViewAppearsOnlyOnceItsAdHasLoadedAndHidesAndShowsWithoutReloading) {
  BannerViewId view = MakeView("unit-small");
  ASSERT_TRUE(BannerSdk::IsCreated(view));
  BannerSdk::Load(view);
  Step();
  EXPECT_FALSE(BannerSdk::IsVisible(view)) << "nothing to draw before the ad arrives";
  // With a latency of 0.5 seconds, the ad is still on its way after 0.4 and has arrived after a
  // further 0.2.
  RunSeconds(0.4);
  EXPECT_FALSE(BannerSdk::IsLoaded(view)) << "the request takes the settings' latency";
  RunSeconds(0.2);
  EXPECT_TRUE(BannerSdk::IsVisible(view));

  for (int round = 0; round < 2; ++round) {
    BannerSdk::Hide(view);
    Step();
    EXPECT_FALSE(BannerSdk::IsVisible(view));
    BannerSdk::Show(view);
    Step();
    EXPECT_TRUE(BannerSdk::IsVisible(view));
  }
  // Two rounds of hiding and showing leave the count at one, so showing a view again reuses the ad
  // it already has.
  EXPECT_EQ(BannerSdk::LoadRequests(view), 1);
  EXPECT_EQ(BannerSdk::ViewCount(), 1u);
  // One impression for the ad, however often the view comes back.
  EXPECT_THAT(BannerTypes(), ElementsAre(BannerEventType::Loaded, BannerEventType::Impression, BannerEventType::Paid));

  BannerSdk::Destroy(view);
  Step();
  EXPECT_FALSE(BannerSdk::IsCreated(view));
  EXPECT_EQ(BannerSdk::ViewCount(), 0u);
  EXPECT_EQ(GameObject::Find("Banner320x50"), nullptr) << "the drawn banner goes with the view";
}

TEST_F(BannerSdkTest, ARequestStillRunningIsNotRepeated) {
  BannerViewId view = MakeView("unit-small");
  BannerSdk::Load(view);
  // The second call comes while the first request is still waiting out its latency, so it adds
  // neither a request nor a second Loaded event.
  BannerSdk::Load(view);
  RunSeconds(1);
  EXPECT_EQ(BannerSdk::LoadRequests(view), 1);
  auto types = BannerTypes();
  EXPECT_EQ(std::count(types.begin(), types.end(), BannerEventType::Loaded), 1);
}

TEST_F(BannerSdkTest, EventsCarryTheirViewAndUnitAndArriveThroughTheMainThreadQueue) {
  BannerViewId small = MakeView("unit-small");
  BannerViewId big = MakeView("unit-big", BannerSize::MediumRectangle, BannerPosition::Center);
  BannerSdk::Load(small);
  BannerSdk::Load(big);
  // Stepping one frame at a time stops on the very frame the load completes, while its events are
  // still queued. The limit of 120 frames turns an ad that never loads into a failed assertion
  // instead of an endless loop.
  for (int frame = 0; frame < 120 && !BannerSdk::IsLoaded(small); ++frame) Step();
  ASSERT_TRUE(BannerSdk::IsLoaded(small));
  // Raised in this frame's update, the events wait in the queue for the start of the next frame.
  EXPECT_TRUE(bannerEvents.empty());
  EXPECT_GT(MainThreadQueue::Main().Pending(), 0u);
  Step();
  // Two views with Loaded, Impression and Paid each make six events.
  ASSERT_EQ(bannerEvents.size(), 6u);
  for (auto& e : bannerEvents) {
    EXPECT_EQ(e.unit, e.view == small ? "unit-small" : "unit-big");
    EXPECT_TRUE(e.view == small || e.view == big);
  }
  for (auto& e : bannerEvents) {
    if (e.type != BannerEventType::Paid) continue;
    EXPECT_EQ(e.currency, "USD");
    EXPECT_GT(e.valueMicros, 0);
    EXPECT_EQ(e.network, BannerSdk::NetworkName);
  }
}

TEST_F(BannerSdkTest, FillAndUnitsDecideWhetherALoadSucceeds) {
  struct Case {
    const char* name;
    double fill;
    std::string unit;
    const char* error;  // nullptr: loads
  };
  // The rows about units keep the fill at 1.0, so a refusal there can come only from the unit. The
  // no-fill row does the opposite and uses a unit that is known.
  const Case cases[] = {
      {"full fill", 1.0, "unit-small", nullptr},
      {"no fill", 0.0, "unit-small", "no fill"},
      {"the SDK's test unit", 1.0, std::string(MediationSettings::TestSmallBannerUnit), nullptr},
      {"a unit the settings do not name", 1.0, "unit-elsewhere", "unknown ad unit unit-elsewhere"},
      {"no unit", 1.0, "", "no ad unit id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Dropping the last case's view and its events makes the front of the list the first event of
    // this case.
    BannerSdk::Reset();
    bannerEvents.clear();
    MediationSettings::Use(bannertest::KnownUnits(c.fill));
    BannerViewId view = MakeView(c.unit);
    BannerSdk::Load(view);
    RunSeconds(0.6);
    ASSERT_FALSE(bannerEvents.empty());
    if (c.error) {
      EXPECT_EQ(bannerEvents.front().type, BannerEventType::LoadFailed);
      EXPECT_EQ(bannerEvents.front().error, c.error);
      EXPECT_FALSE(BannerSdk::IsVisible(view)) << "a banner that fails stays empty";
    } else {
      EXPECT_EQ(bannerEvents.front().type, BannerEventType::Loaded);
      EXPECT_TRUE(BannerSdk::IsVisible(view));
    }
  }
}

TEST_F(BannerSdkTest, APartialFillFollowsItsSeed) {
  // Both runs apply settings with the same seed and must agree, so applying settings has to
  // restart the sequence of fills. Resetting the SDK inside the loop must not restart it, or all
  // twelve loads would end alike and the two counts below could not both be above zero.
  auto outcomes = [this] {
    MediationSettings settings = bannertest::KnownUnits(0.5);
    // Without latency, two frames are enough for each load to settle.
    settings.latencySeconds = 0;
    MediationSettings::Use(settings);
    std::vector<bool> filled;
    for (int i = 0; i < 12; ++i) {
      BannerSdk::Reset();
      bannerEvents.clear();
      BannerViewId view = MakeView("unit-small");
      BannerSdk::Load(view);
      Step(2);
      filled.push_back(BannerSdk::IsLoaded(view));
    }
    return filled;
  };
  auto first = outcomes();
  EXPECT_EQ(outcomes(), first);
  EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
  EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

TEST_F(BannerSdkTest, AClickOnTheBannerRaisesClicked) {
  BannerViewId view = MakeView("unit-small");
  BannerSdk::Load(view);
  RunSeconds(0.6);
  // Drops the events of loading, so the single event expected below can only be the click.
  bannerEvents.clear();
  ASSERT_TRUE(Ui::PressByName("TestBanner"));
  Step();
  ASSERT_EQ(bannerEvents.size(), 1u);
  EXPECT_EQ(bannerEvents[0].type, BannerEventType::Clicked);
  EXPECT_EQ(bannerEvents[0].unit, "unit-small");
}

TEST_F(BannerSdkTest, AViewSurvivesASceneLoadAndADestroyedViewHearsNothingMore) {
  SceneManager::RegisterScene("BannerNextScene", [](Scene&) {});
  BannerViewId view = MakeView("unit-small");
  BannerSdk::Load(view);
  RunSeconds(0.6);
  SceneManager::LoadScene("BannerNextScene");
  Step(2);
  EXPECT_TRUE(BannerSdk::IsVisible(view));
  BannerSdk::Hide(view);
  BannerSdk::Show(view);
  EXPECT_EQ(BannerSdk::LoadRequests(view), 1);

  // A result already in the queue when the view goes is dropped.
  bannerEvents.clear();
  BannerViewId other = MakeView("unit-big", BannerSize::MediumRectangle);
  BannerSdk::Load(other);
  // The wait equals the 0.5 second latency, which puts the destruction right about when the result
  // comes in, before a further frame can deliver it.
  RunSeconds(0.5);
  BannerSdk::Destroy(other);
  Step(2);
  EXPECT_TRUE(bannerEvents.empty());
}

TEST_F(BannerSdkTest, SettingsFallBackToNoUnitsWhenDamaged) {
  struct Case {
    const char* name;
    const char* text;
    const char* warning;
  };
  const Case cases[] = {
      {"not JSON", "{ banners: ", "settings.json is damaged"},
      {"no banners object", R"({"ads": {}})", "has no \"banners\" object"},
      {"banners not an object", R"({"banners": 3})", "has no \"banners\" object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logLines_.clear();
    MediationSettings settings = MediationSettings::Parse(c.text);
    EXPECT_TRUE(Logged(c.warning));
    // Damaged settings name no units, so even a plausible unit is refused. An empty id gets its
    // own message.
    EXPECT_EQ(settings.RefusalFor(""), "no ad unit id");
    EXPECT_EQ(settings.RefusalFor("dirtline-small-banner"), "unknown ad unit dirtline-small-banner");
  }
  // Each bad value is handled by itself: a unit of the wrong type is warned about, a fill rate of
  // 4 ends up as 1, and a latency of -1 becomes 0 rather than the default of 0.6.
  MediationSettings odd =
      MediationSettings::Parse(R"({"banners": {"smallBannerUnit": 7, "fillRate": 4, "latencySeconds": -1}})");
  EXPECT_TRUE(Logged("\"smallBannerUnit\" has the wrong type"));
  EXPECT_EQ(odd.fillRate, 1.0);
  EXPECT_EQ(odd.latencySeconds, 0.0f);

  MediationSettings shipped = MediationSettings::Parse(R"({"banners": {"smallBannerUnit": "s", "bigBannerUnit": "b",
      "adaptiveBannerUnit": "a", "appOpenUnit": "o", "fillRate": 0.25, "latencySeconds": 1.5}})");
  // An empty refusal means the unit is accepted, and all four kinds of unit count as known.
  for (const char* unit : {"s", "b", "a", "o"}) EXPECT_EQ(shipped.RefusalFor(unit), "") << unit;
  EXPECT_EQ(shipped.fillRate, 0.25);
  EXPECT_EQ(shipped.latencySeconds, 1.5f);
}

TEST_F(BannerSdkTest, NumbersBeyondWhatAFieldHoldsKeepItsDefault) {
  struct Case {
    const char* text;
    std::uint32_t seed;
    float latency;
    float closeDelay;
    bool warned;
  };
  // The seed holds 32 unsigned bits, so 4294967295 fits and 4294967296 is one too many. A float
  // ends near 3.4e38, so 3e38 is kept and 1e39 is refused. A fraction is cut off, so 7.9 gives 7.
  // A value no float can hold, such as -1e300, falls back to the default instead of being raised
  // to zero.
  const Case cases[] = {
      {R"({"banners": {"seed": 1.6e21}})", 16, 0.6f, 2.0f, true},
      {R"({"banners": {"seed": -2.5}})", 16, 0.6f, 2.0f, true},
      {R"({"banners": {"seed": 4294967296.0}})", 16, 0.6f, 2.0f, true},
      {R"({"banners": {"latencySeconds": 1e39}})", 16, 0.6f, 2.0f, true},
      {R"({"banners": {"closeDelaySeconds": -1e300}})", 16, 0.6f, 2.0f, true},
      // What a field can hold is still read as before.
      {R"({"banners": {"seed": 4294967295.0, "latencySeconds": 3e38, "closeDelaySeconds": 5}})", 4294967295u, 3e38f,
       5.0f, false},
      {R"({"banners": {"seed": 7.9, "latencySeconds": 1}})", 7, 1.0f, 2.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    logLines_.clear();
    MediationSettings settings = MediationSettings::Parse(c.text);
    EXPECT_EQ(settings.seed, c.seed);
    EXPECT_EQ(settings.latencySeconds, c.latency);
    EXPECT_EQ(settings.closeDelaySeconds, c.closeDelay);
    // Compares both ways: rows that fit must also leave the log free of the warning.
    EXPECT_EQ(Logged("is out of range; keeping its default"), c.warned);
  }
}

TEST_F(BannerSdkTest, InitialisationCompletesOnTheNextFrameWithTheShippedSettings) {
  MediationSdk::Reset();
  int completed = 0;
  MediationSdk::Initialize([&] { ++completed; });
  // The SDK counts as initialised at once, while the completion callback waits for the next frame.
  EXPECT_TRUE(MediationSdk::IsInitialized());
  EXPECT_EQ(completed, 0);
  Step();
  EXPECT_EQ(completed, 1);
  const MediationSettings& settings = MediationSettings::Current();
  for (const std::string* unit :
       {&settings.adaptiveBannerUnit, &settings.smallBannerUnit, &settings.bigBannerUnit, &settings.appOpenUnit})
    EXPECT_FALSE(unit->empty());
}

// Records what the app-open SDK reports by its two routes: the listener collects the events of a
// shown ad, and the callback given to each load collects that request's result.
class AppOpenSdkTest : public bannertest::BannerFixture {
 protected:
  void SetUp() override {
    BannerFixture::SetUp();
    AppOpenSdk::SetListener([this](const AppOpenEvent& e) { events.push_back(e); });
  }
  std::vector<AppOpenEventType> Types() const {
    std::vector<AppOpenEventType> types;
    for (auto& e : events) types.push_back(e.type);
    return types;
  }
  void Load(const std::string& unit) {
    // Each result adds one entry to both lists, so the same index in results and errors belongs to
    // the same request.
    AppOpenSdk::Load(unit, [this](bool loaded, const std::string& error) {
      results.push_back(loaded);
      errors.push_back(error);
    });
  }
  std::vector<AppOpenEvent> events;
  std::vector<bool> results;
  std::vector<std::string> errors;
};

TEST_F(AppOpenSdkTest, LoadShowAndCloseRaiseTheirEventsOnce) {
  Load("unit-app-open");
  RunSeconds(0.4);
  EXPECT_TRUE(results.empty());
  RunSeconds(0.2);
  ASSERT_EQ(results, std::vector<bool>{true});
  EXPECT_TRUE(AppOpenSdk::CanShow());

  ASSERT_TRUE(AppOpenSdk::Show());
  Step();
  EXPECT_THAT(Types(),
              ElementsAre(AppOpenEventType::FullScreenOpened, AppOpenEventType::Impression, AppOpenEventType::Paid));
  EXPECT_EQ(events[2].currency, "USD");
  EXPECT_GT(events[2].valueMicros, 0);
  for (auto& e : events) EXPECT_EQ(e.unit, "unit-app-open");
  ASSERT_NE(GameObject::Find("AppOpenAd"), nullptr);
  EXPECT_FALSE(Ui::PressByName("AppOpenClose")) << "the close button waits";
  // The close delay is 2 seconds, so the button that could not be pressed above can be pressed
  // after 2.1.
  RunSeconds(2.1);
  ASSERT_TRUE(Ui::PressByName("AppOpenClose"));
  Step();
  EXPECT_EQ(events.back().type, AppOpenEventType::FullScreenClosed);
  EXPECT_EQ(GameObject::Find("AppOpenAd"), nullptr);
  EXPECT_FALSE(AppOpenSdk::IsShowing());

  // An ad is shown once.
  EXPECT_FALSE(AppOpenSdk::CanShow());
  // Showing without an ad returns false and also raises a failure event, which needs the next step
  // to be heard.
  EXPECT_FALSE(AppOpenSdk::Show());
  Step();
  EXPECT_EQ(events.back().type, AppOpenEventType::FullScreenFailed);
}

TEST_F(AppOpenSdkTest, TheAdHoldsTheGameUntilItIsClosedOrDropped) {
  engine_->RegisterScene("Next", [](Scene& s) { s.CreateObject("NextThing"); });
  // Closing by the button and dropping by Destroy are separate ways out, and both must release the
  // hold.
  enum Way { Closed, Dropped };
  for (Way way : {Closed, Dropped}) {
    SCOPED_TRACE(way);
    Load("unit-app-open");
    RunSeconds(0.6);
    const float scaledBefore = Time::time;
    ASSERT_TRUE(AppOpenSdk::Show());
    // The key goes down while the ad is up and stays down. The game cannot see it until the hold
    // ends, and then reads it as pressed, so the hold masks input rather than discarding it.
    Input::InjectKey(KeyCode::Escape, true);
    Step();
    EXPECT_TRUE(ScreenHold::Active());
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));  // the game's pages hear no back key
    // The hold must outlast a change of scene under the ad.
    engine_->LoadSceneNow("Next");
    RunSeconds(2.1);  // the close button's wait runs on real time
    EXPECT_TRUE(ScreenHold::Active());
    // Exact equality is meant: game time does not advance at all while the ad is up, even though
    // more than 2 seconds pass on the real clock.
    EXPECT_EQ(Time::time, scaledBefore);
    if (way == Closed)
      ASSERT_TRUE(Ui::PressByName("AppOpenClose"));
    else
      AppOpenSdk::Destroy();
    Step();
    EXPECT_FALSE(ScreenHold::Active());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // Releasing the key gives the second pass the same starting state as the first.
    Input::InjectKey(KeyCode::Escape, false);
    Step();
  }
}

TEST_F(AppOpenSdkTest, ATapOnTheAdRaisesClicked) {
  Load("unit-app-open");
  RunSeconds(0.6);
  ASSERT_TRUE(AppOpenSdk::Show());
  Step();
  events.clear();
  ASSERT_TRUE(Ui::PressByName("AppOpenBody"));
  Step();
  EXPECT_THAT(Types(), ElementsAre(AppOpenEventType::Clicked));
}

TEST_F(AppOpenSdkTest, AFailedOrDroppedRequestReportsNothingToShow) {
  MediationSettings::Use(bannertest::KnownUnits(0.0));
  Load("unit-app-open");
  RunSeconds(0.6);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(errors, std::vector<std::string>{"no fill"});
  EXPECT_FALSE(AppOpenSdk::Show());
  Step();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, AppOpenEventType::FullScreenFailed);
  // Showing reports its own reason, not the "no fill" that the request's callback received.
  EXPECT_EQ(events.back().error, "no ad loaded");

  // Destroyed before its result: the request's callback never runs.
  MediationSettings::Use(bannertest::KnownUnits());
  results.clear();
  Load("unit-app-open");
  // At 0.2 of 0.5 seconds the request is still running when it is destroyed, and the further
  // second runs well past the time its result was due.
  RunSeconds(0.2);
  AppOpenSdk::Destroy();
  RunSeconds(1);
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(AppOpenSdk::IsLoaded());
}

TEST_F(AppOpenSdkTest, DestroyTakesAShownAdOffTheScreen) {
  Load("unit-app-open");
  RunSeconds(0.6);
  ASSERT_TRUE(AppOpenSdk::Show());
  Step();
  AppOpenSdk::Destroy();
  // The frames after Destroy let the ad's object leave the scene before it is looked up.
  Step(2);
  EXPECT_EQ(GameObject::Find("AppOpenAd"), nullptr);
  EXPECT_FALSE(AppOpenSdk::IsShowing());
  EXPECT_FALSE(AppOpenSdk::IsLoaded());
}

}  // namespace
