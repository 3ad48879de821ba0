#pragma once
// A button target for rewarded ads: one with a reward number for the dispatcher to pay, or one without that
// pays whatever number was stored last. Without a live ad service (or, for a number, a live dispatcher)
// the press does nothing.
#include "platform/engine/Behaviour.hpp"

namespace game {

class RewaredAdsEvents : public engine::Behaviour {
 public:
  void ShowRewaredAd();
  void ShowRewaredAdmax(int id);
};

}  // namespace game
