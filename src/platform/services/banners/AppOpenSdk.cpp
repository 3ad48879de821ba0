/*
 * Simulates an app-open ad as a small state machine driven by time. Load sets a due time, Tick
 * later decides whether the request fills, Show builds the screen, and Tick activates the close
 * button once its own delay has passed. All of it works on one static State. Results and events
 * are posted to the main-thread queue with the current serial, and raising that serial cancels
 * whatever is still queued for an older ad.
 */
#include "platform/services/banners/AppOpenSdk.hpp"

#include <optional>

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/ScreenHold.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/services/banners/MediationSettings.hpp"
#include "platform/services/banners/MediationTicker.hpp"
#include "platform/services/testads/TestAdLook.hpp"

namespace engine {
namespace {

constexpr int kAppOpenSortingOrder = 31000;  // above the banners
constexpr std::int64_t kAppOpenMicros = 8000;

struct State {
  std::string unit;
  // Each request and ad has its own serial; a result or click of an older one is dropped.
  std::uint32_t serial = 0;
  std::optional<float> loadDue;
  AppOpenSdk::LoadCallback done;
  bool loaded = false;
  bool shown = false;
  std::optional<float> closeDue;
  Ref<GameObject> screen;
  Ref<GameObject> closeButton;
  // Ends with the screen object, at the end of the frame that takes it down.
  ScreenHold hold;
  AppOpenSdk::Listener listener;
};

State& S() {
  static State state;
  return state;
}

AppOpenEvent Event(AppOpenEventType type, std::string error = {}) {
  AppOpenEvent event;
  event.type = type;
  event.error = std::move(error);
  return event;
}

// The unit and serial are taken now, but the listener is looked up when the event runs, so one set
// in between still hears it. The serial check drops events queued before a Destroy or Load.
void Raise(AppOpenEvent event) {
  auto& s = S();
  event.unit = s.unit;
  MainThreadQueue::Main().Post([serial = s.serial, event = std::move(event)] {
    if (S().serial == serial && S().listener) S().listener(event);
  });
}

// The references are cleared here and not left to the object's destruction, so IsShowing turns
// false at once. No event is raised: Close adds the closed event itself, while Destroy stays
// silent.
void TakeDown() {
  auto& s = S();
  if (GameObject* screen = s.screen.get()) engine::Destroy(screen);
  s.screen = nullptr;
  s.closeButton = nullptr;
  s.closeDue.reset();
}

// The screen check makes a second press harmless: the first one cleared the reference, so only one
// closed event is raised.
void Close() {
  if (!S().screen) return;
  TakeDown();
  Raise(Event(AppOpenEventType::FullScreenClosed));
}

void BuildScreen() {
  auto& s = S();
  GameObject& root = testads::MakeCanvasObject("AppOpenAd", kAppOpenSortingOrder);
  s.screen = &root;
  s.hold = ScreenHold::For(root);
  GameObject& body = root.scene().CreateObject("AppOpenBody", &root.transform());
  body.AddComponent<RectTransform>()->Stretch();
  auto& panel = testads::AddPanel(body, 0);
  panel.borderWidth = 0;
  panel.shadowColor = Color::clear();
  // The handlers keep the serial of the ad they were built for, so a press on a screen that is
  // already being replaced does not count for the next ad.
  std::uint32_t serial = s.serial;
  body.AddComponent<Button>()->onClick.AddListener([serial] {
    if (S().serial == serial) Raise(Event(AppOpenEventType::Clicked));
  });
  testads::AddLabel(body, "Title", "TEST AD", 140, true, {0.5f, 0.5f}, {1400, 180}, {0, 90});
  testads::AddLabel(body, "Detail", "App open  ·  " + s.unit, 44, false, {0.5f, 0.5f}, {1400, 70}, {0, -40});

  Button& close = testads::AddCloseButton(root, "AppOpenClose", 120, 90);
  close.onClick.AddListener([serial] {
    if (S().serial == serial) Close();
  });
  s.closeButton = close.gameObject();
  s.closeDue = Time::realtimeSinceStartup + MediationSettings::Current().closeDelaySeconds;
}

}  // namespace

void AppOpenSdk::Load(std::string unit, LoadCallback done) {
  // Must come first: it cancels the running request and its callback and clears the loaded and
  // shown flags, so the new request starts from nothing.
  Destroy();
  auto& s = S();
  ++s.serial;
  s.unit = std::move(unit);
  s.done = std::move(done);
  s.loadDue = Time::realtimeSinceStartup + MediationSettings::Current().latencySeconds;
  MediationTicker::Ensure();
}

bool AppOpenSdk::IsLoaded() { return S().loaded; }

bool AppOpenSdk::CanShow() { return S().loaded && !S().shown && !S().screen; }

bool AppOpenSdk::Show() {
  auto& s = S();
  if (!CanShow() || !Engine::TryGet()) {
    Raise(Event(AppOpenEventType::FullScreenFailed, s.shown    ? "the ad was already shown"
                                                    : s.loaded ? "no engine to show on"
                                                               : "no ad loaded"));
    return false;
  }
  // Stays set after the ad is closed, as does loaded, so CanShow remains false until the next
  // Load.
  s.shown = true;
  BuildScreen();
  MediationTicker::Ensure();
  Raise(Event(AppOpenEventType::FullScreenOpened));
  Raise(Event(AppOpenEventType::Impression));
  AppOpenEvent paid = Event(AppOpenEventType::Paid);
  paid.valueMicros = kAppOpenMicros;
  paid.currency = "USD";
  Raise(std::move(paid));
  return true;
}

bool AppOpenSdk::IsShowing() { return static_cast<bool>(S().screen); }

void AppOpenSdk::Destroy() {
  auto& s = S();
  TakeDown();
  ++s.serial;
  s.loadDue.reset();
  s.done = nullptr;
  s.loaded = false;
  s.shown = false;
}

void AppOpenSdk::SetListener(Listener listener) { S().listener = std::move(listener); }

void AppOpenSdk::Tick() {
  auto& s = S();
  float now = Time::realtimeSinceStartup;
  if (s.closeDue && now >= *s.closeDue) {
    s.closeDue.reset();
    if (GameObject* close = s.closeButton.get()) close->SetActive(true);
  }
  if (s.loadDue && now >= *s.loadDue) {
    s.loadDue.reset();
    std::string refusal = MediationSettings::Current().RefusalFor(s.unit);
    // The fill is drawn only when the settings do not refuse the unit. Both are asked when the
    // request falls due, not when Load was called.
    if (refusal.empty() && !MediationSettings::DrawFill()) refusal = "no fill";
    // Set before the callback is posted, so IsLoaded may already be true while the caller still
    // waits for the result.
    s.loaded = refusal.empty();
    MainThreadQueue::Main().Post([serial = s.serial, done = std::move(s.done), refusal] {
      if (S().serial == serial && done) done(refusal.empty(), refusal);
    });
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    s.done = nullptr;
  }
}

// The serial is not set back: it has to keep growing so that callbacks queued before the reset do
// not match a later ad.
void AppOpenSdk::Reset() {
  Destroy();
  S().listener = nullptr;
  S().unit.clear();
}

}  // namespace engine
