#pragma once
// The base of the page tests' counting ad services: the service's calls without its SDKs. It becomes the
// instance when created, starts no SDK and is not kept across scene loads.
#include "ads/AdsManager.hpp"

namespace testsupport {

class AdServiceStandIn : public game::AdsManager {
 public:
  void Awake() override { _instance = this; }
  void OnEnable() override {}
  void Start() override {}
};

}  // namespace testsupport
