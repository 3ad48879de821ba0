#pragma once
// The banner half of the second mediation SDK. A banner view is made for one ad unit, with a size and a
// screen position; it loads an ad (after the settings' latency, filling as their seeded rate says), and
// appears once an ad has loaded while the view is shown. Views stay until destroyed, across scene loads,
// drawn as clean test banners on a canvas of their own above the game. A view's events reach its listener
// on the main thread, through the main-thread queue. Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Math.hpp"

namespace engine {

enum class BannerSize {
  Adaptive,         // anchored adaptive: the full screen width
  Banner,           // 320 x 50
  MediumRectangle,  // 300 x 250
};
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class BannerEventType { Loaded, LoadFailed, Paid, Impression, Clicked, FullScreenOpened, FullScreenClosed };

using BannerViewId = std::uint32_t;  // 0: no view

struct BannerEvent {
  BannerEventType type = BannerEventType::Loaded;
  BannerViewId view = 0;
  std::string unit;
  std::string error;             // LoadFailed
  std::int64_t valueMicros = 0;  // Paid: revenue in millionths of the currency unit
  std::string currency;          // Paid
  std::string network;           // Paid: the serving network
};

class BannerSdk {
 public:
  using Listener = std::function<void(const BannerEvent&)>;

  // The SDK's name for the serving network of its ads.
  static constexpr std::string_view NetworkName = "Dirtline Test Ads";

  // A new view, shown, with nothing loaded yet. Every call makes a view: callers keep theirs.
  static BannerViewId CreateView(std::string unit, BannerSize size, BannerPosition position, Listener listener = {});
  static bool IsCreated(BannerViewId view);
  // Requests an ad; a request still running is not repeated.
  static void Load(BannerViewId view);
  static void Show(BannerViewId view);
  static void Hide(BannerViewId view);
  static void Destroy(BannerViewId view);

  static bool IsShown(BannerViewId view);    // shown by its owner (drawn once loaded)
  static bool IsLoaded(BannerViewId view);   // holds an ad
  static bool IsVisible(BannerViewId view);  // on screen now
  static int LoadRequests(BannerViewId view);
  static std::string UnitOf(BannerViewId view);
  static std::size_t ViewCount();

  // Size in density-independent pixels (the adaptive width is the screen's).
  static Vector2 SizeDp(BannerSize size);
  static std::string SizeText(BannerSize size);
  // Canvas units per density-independent pixel on the banner canvas.
  static constexpr float unitsPerDp = 2.0f;

  // Runs every frame from the SDK's ticker.
  static void Tick();
  // Destroys every view and forgets every listener (tests).
  static void Reset();
};

}  // namespace engine
