/*
 * Ties a subscription on the string to the enabled state of the component: enabling subscribes
 * with the component as owner, disabling ends it, and manual refreshes pass only in between.
 */
#include "platform/services/localization/LocalizeStringEvent.hpp"

namespace engine {

void LocalizeStringEvent::OnEnable() {
  subscription_ = stringReference.SubscribeStringChanged(*this, [this](const std::string& text) { Deliver(text); });
}

void LocalizeStringEvent::OnDisable() { subscription_.Reset(); }

void LocalizeStringEvent::RefreshString() {
  if (subscription_.active()) stringReference.RefreshString();
}

void LocalizeStringEvent::Deliver(const std::string& text) {
  if (onUpdateString) onUpdateString(text);
}

}  // namespace engine
