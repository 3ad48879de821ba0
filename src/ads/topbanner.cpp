/*
 * Requests the banner at start, or does nothing without an ads manager.
 */
#include "ads/topbanner.hpp"

#include "ads/AdsManager.hpp"

namespace game {

void topbanner::Start() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
}

}  // namespace game
