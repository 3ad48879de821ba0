/*
 * Simulates banner ads as a table of views, each with its own request, visibility and drawn
 * surface. Load sets a due time, Tick passes a due request to Resolve, and Refresh brings the
 * surface in line with the shown and loaded flags and raises the impression. Events go through the
 * main-thread queue and find their view again by id, so listeners do not run inside these methods
 * and cannot change the table while Tick walks through it.
 */
#include "platform/services/banners/BannerSdk.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>

#include "platform/engine/Application.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/services/banners/MediationSettings.hpp"
#include "platform/services/banners/MediationTicker.hpp"
#include "platform/services/testads/TestAdLook.hpp"

namespace engine {
namespace {

constexpr int kBannerSortingOrder = 30000;
// What one test banner impression pays, in millionths of a dollar.
constexpr std::int64_t kBannerMicros = 1200;
constexpr std::int64_t kBigBannerMicros = 3500;

// The shown flag is the caller's wish and loaded says whether an ad is held; the banner is visible
// only when both are true. A new view starts as shown, so its first filled request makes it appear
// without a call to Show.
struct View {
  std::string unit;
  BannerSize size = BannerSize::Banner;
  BannerPosition position = BannerPosition::Bottom;
  BannerSdk::Listener listener;
  bool shown = true;
  bool loaded = false;
  bool impressionRaised = false;  // for the ad held now
  std::optional<float> loadDue;   // Time::realtimeSinceStartup of the running request's result
  int loadRequests = 0;
  Ref<GameObject> root;   // the view's canvas object
  Ref<GameObject> panel;  // the drawn banner, active while visible
};

struct State {
  std::map<BannerViewId, View> views;
  BannerViewId nextId = 1;
};

State& S() {
  static State state;
  return state;
}

// The pointer is good until the view is erased: std::map does not move its elements when others
// are added or removed. Code that runs later must keep the id and search again.
View* Find(BannerViewId id) {
  auto it = S().views.find(id);
  return it == S().views.end() ? nullptr : &it->second;
}

BannerEvent Event(BannerEventType type, const std::string& unit) {
  BannerEvent event;
  event.type = type;
  event.unit = unit;
  return event;
}

// The listener is looked up when the event runs: a view destroyed meanwhile hears nothing.
void Raise(BannerViewId id, BannerEvent event) {
  event.view = id;
  MainThreadQueue::Main().Post([id, event = std::move(event)] {
    View* view = Find(id);
    if (view && view->listener) view->listener(event);
  });
}

Vector2 AnchorOf(BannerPosition position) {
  switch (position) {
    case BannerPosition::Top:
      return {0.5f, 1};
    case BannerPosition::Bottom:
      return {0.5f, 0};
    case BannerPosition::TopLeft:
      return {0, 1};
    case BannerPosition::TopRight:
      return {1, 1};
    case BannerPosition::BottomLeft:
      return {0, 0};
    case BannerPosition::BottomRight:
      return {1, 0};
    case BannerPosition::Center:
      return {0.5f, 0.5f};
  }
  return {0.5f, 0};
}

std::string ObjectName(BannerSize size) {
  switch (size) {
    case BannerSize::Adaptive:
      return "BannerAdaptive";
    case BannerSize::Banner:
      return "Banner320x50";
    case BannerSize::MediumRectangle:
      return "Banner300x250";
  }
  return "Banner";
}

// Does nothing when the surface exists or no engine runs, so it can be called again freely;
// Refresh relies on this to build a missing surface later.
void BuildSurface(BannerViewId id, View& view) {
  if (view.root || !Engine::TryGet()) return;
  GameObject& root = testads::MakeCanvasObject(ObjectName(view.size), kBannerSortingOrder);
  view.root = &root;
  GameObject& panel = root.scene().CreateObject("TestBanner", &root.transform());
  view.panel = &panel;
  auto* rect = panel.AddComponent<RectTransform>();
  Vector2 anchor = AnchorOf(view.position);
  Vector2 size = BannerSdk::SizeDp(view.size) * BannerSdk::unitsPerDp;
  // An adaptive banner spans the whole width: the anchors run from 0 to 1 and sizeDelta.x adds
  // nothing. Only the vertical part of the position counts, so BottomLeft and Bottom give the same
  // strip.
  if (view.size == BannerSize::Adaptive) {
    rect->anchorMin = {0, anchor.y};
    rect->anchorMax = {1, anchor.y};
    rect->pivot = {0.5f, anchor.y};
    rect->sizeDelta = {0, size.y};
    rect->anchoredPosition = {};
  } else {
    rect->Anchor(anchor, size, {}, anchor);
  }
  bool big = view.size == BannerSize::MediumRectangle;
  testads::AddPanel(panel, view.size == BannerSize::Adaptive ? 0.0f : 14.0f);
  panel.AddComponent<Button>()->onClick.AddListener([id] {
    if (Find(id)) Raise(id, Event(BannerEventType::Clicked, Find(id)->unit));
  });
  // The title sits above the size and unit line, both centred in the banner.
  float title = big ? 64.0f : 38.0f;
  float detail = big ? 30.0f : 22.0f;
  // Fixed-size banners leave 24 units of their width free of text. The adaptive one takes a
  // constant, as its real width follows the screen.
  float width = view.size == BannerSize::Adaptive ? 1200.0f : size.x - 24;
  // In the big banner the title box is 64 * 1.25 = 80 units high and centred 40 above the middle,
  // and the detail box is 42 high and centred 40 below it, so the two do not overlap.
  testads::AddLabel(panel, "Title", "TEST BANNER", title, true, {0.5f, 0.5f}, {width, title * 1.25f},
                    {0, big ? 40.0f : 12.0f});
  testads::AddLabel(panel, "Detail", BannerSdk::SizeText(view.size) + "  ·  " + view.unit, detail, false, {0.5f, 0.5f},
                    {width, detail * 1.4f}, {0, big ? -40.0f : -22.0f});
  // Starts hidden until Refresh finds an ad to show. Only the panel is switched; the root stays
  // active and marks the surface as built.
  panel.SetActive(false);
}

// Called after each change to shown, loaded or the surface.
void Refresh(BannerViewId id, View& view) {
  BuildSurface(id, view);
  bool visible = view.shown && view.loaded;
  if (view.panel && view.panel->activeSelf() != visible) view.panel->SetActive(visible);
  // One impression and one payment per ad: hiding and showing the same ad again raises nothing. An
  // ad loaded while hidden gets its impression at the later Show.
  if (!visible || view.impressionRaised) return;
  view.impressionRaised = true;
  Raise(id, Event(BannerEventType::Impression, view.unit));
  BannerEvent paid = Event(BannerEventType::Paid, view.unit);
  paid.valueMicros = view.size == BannerSize::MediumRectangle ? kBigBannerMicros : kBannerMicros;
  paid.currency = "USD";
  paid.network = BannerSdk::NetworkName;
  Raise(id, std::move(paid));
}

// Ends the running request. On a refusal, loaded is left as it was, so an ad from an earlier
// request stays up.
void Resolve(BannerViewId id, View& view) {
  view.loadDue.reset();
  std::string refusal = MediationSettings::Current().RefusalFor(view.unit);
  if (refusal.empty() && !MediationSettings::DrawFill()) refusal = "no fill";
  if (!refusal.empty()) {
    BannerEvent failed = Event(BannerEventType::LoadFailed, view.unit);
    failed.error = refusal;
    Raise(id, std::move(failed));
    return;
  }
  view.loaded = true;
  // The new ad earns its own impression, even when it replaces one that has already been counted.
  // Loaded is posted before Refresh so that listeners hear it ahead of Impression and Paid.
  view.impressionRaised = false;
  Raise(id, Event(BannerEventType::Loaded, view.unit));
  Refresh(id, view);
}

void SetShown(BannerViewId id, bool shown) {
  if (View* view = Find(id)) {
    view->shown = shown;
    Refresh(id, *view);
  }
}

}  // namespace

BannerViewId BannerSdk::CreateView(std::string unit, BannerSize size, BannerPosition position, Listener listener) {
  auto& s = S();
  BannerViewId id = s.nextId++;
  View& view = s.views[id];
  view.unit = std::move(unit);
  view.size = size;
  view.position = position;
  view.listener = std::move(listener);
  MediationTicker::Ensure();
  // Without an engine this builds nothing, and Tick tries again each time it runs. No ad is
  // requested until Load is called.
  BuildSurface(id, view);
  return id;
}

bool BannerSdk::IsCreated(BannerViewId view) { return Find(view) != nullptr; }

void BannerSdk::Load(BannerViewId id) {
  View* view = Find(id);
  // A request already running is left alone: a second Load neither moves its due time nor adds to
  // loadRequests.
  if (!view || view->loadDue) return;
  ++view->loadRequests;
  view->loadDue = Time::realtimeSinceStartup + MediationSettings::Current().latencySeconds;
  MediationTicker::Ensure();
}

void BannerSdk::Show(BannerViewId id) { SetShown(id, true); }

void BannerSdk::Hide(BannerViewId id) { SetShown(id, false); }

void BannerSdk::Destroy(BannerViewId id) {
  auto it = S().views.find(id);
  if (it == S().views.end()) return;
  // The engine:: prefix is needed, because plain Destroy would name this class's own method here.
  if (GameObject* root = it->second.root.get()) engine::Destroy(root);
  S().views.erase(it);
}

bool BannerSdk::IsShown(BannerViewId id) {
  View* view = Find(id);
  return view && view->shown;
}

bool BannerSdk::IsLoaded(BannerViewId id) {
  View* view = Find(id);
  return view && view->loaded;
}

// Stricter than the two flags: the panel must also exist and be active in the hierarchy, so a view
// without a surface is not visible.
bool BannerSdk::IsVisible(BannerViewId id) {
  View* view = Find(id);
  return view && view->shown && view->loaded && view->panel && view->panel->activeInHierarchy();
}

int BannerSdk::LoadRequests(BannerViewId id) {
  View* view = Find(id);
  return view ? view->loadRequests : 0;
}

std::string BannerSdk::UnitOf(BannerViewId id) {
  View* view = Find(id);
  return view ? view->unit : std::string();
}

std::size_t BannerSdk::ViewCount() { return S().views.size(); }

// The adaptive width follows the screen's aspect ratio: 1920 by 1080 pixels gives 540 * 1920 /
// 1080 = 960 dp. The height is raised to at least 1 to avoid a division by zero.
Vector2 BannerSdk::SizeDp(BannerSize size) {
  switch (size) {
    case BannerSize::Adaptive: {
      // A landscape phone is about 540 dp high; the anchored adaptive banner there is 50 dp high.
      float widthDp = 540.0f * static_cast<float>(Application::ScreenWidth()) /
                      static_cast<float>(std::max(1, Application::ScreenHeight()));
      return {widthDp, 50};
    }
    case BannerSize::Banner:
      return {320, 50};
    case BannerSize::MediumRectangle:
      return {300, 250};
  }
  return {320, 50};
}

std::string BannerSdk::SizeText(BannerSize size) {
  if (size == BannerSize::Adaptive) return "ADAPTIVE FULL WIDTH";
  Vector2 dp = SizeDp(size);
  return fmt::format("{} × {}", static_cast<int>(dp.x), static_cast<int>(dp.y));
}

// A request is resolved before the surface check, because Resolve may already have rebuilt the
// surface through Refresh.
void BannerSdk::Tick() {
  float now = Time::realtimeSinceStartup;
  for (auto& [id, view] : S().views) {
    if (view.loadDue && now >= *view.loadDue) Resolve(id, view);
    if (!view.root) Refresh(id, view);  // the engine that drew it is gone: draw it again
  }
}

// nextId keeps counting, so events still queued for an old view find no view and are dropped.
void BannerSdk::Reset() {
  for (auto& [id, view] : S().views)
    if (GameObject* root = view.root.get()) engine::Destroy(root);
  S().views.clear();
}

}  // namespace engine
