#include "platform/engine/Component.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

namespace engine {

Component::~Component() {
  if (Engine* e = Engine::TryGet()) e->Unregister(*this);
  // Also when its object is torn down without Destroy: no remembered look-up may outlive it.
  if (gameObject_) gameObject_->ForgetLookups();
}

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name; }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (Engine* e = Engine::TryGet()) e->OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !life_.destroyed && gameObject_ && gameObject_->activeInHierarchy();
}

}  // namespace engine
