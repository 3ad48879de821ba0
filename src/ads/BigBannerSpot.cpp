/*
 * Ties the big banner to this component's enabled state: enabling hands the page's position to the
 * ad service and asks for the banner, disabling asks the service to hide it. The size derived from
 * bannerstyle is stored and logged here, while the service receives only the position.
 */
#include "ads/BigBannerSpot.hpp"

#include "ads/AdsManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"

namespace game {

void BigBannerSpot::Start() { instance = this; }

void BigBannerSpot::OnEnable() {
  switch (bannerstyle) {
    case adsize::banner:
      size = engine::BannerSize::Banner;
      break;
    case adsize::smartbanner:
      size = engine::BannerSize::Adaptive;
      break;
    case adsize::bigbanner:
      size = engine::BannerSize::MediumRectangle;
      break;
  }
  // The big banner needs a live service; the position only counts before its view exists.
  AdsManager* ads = AdsManager::Instance();
  if (!ads) {
    engine::Log::Warning("{}: no ad service for the big banner", gameObject()->name);
    return;
  }
  // Set before ShowBigBanner so that a view created by that call can use this page's position.
  ads->BigBannerPosition = adPosition;
  ads->ShowBigBanner();
  engine::Log::Info("{} shows the big banner, size {}", gameObject()->name, engine::BannerSdk::SizeText(size));
}

void BigBannerSpot::OnDisable() {
  if (AdsManager* ads = AdsManager::Instance()) ads->HideBigBanner();
}

}  // namespace game
