/*
 * Forwards drawing and bounds to the RiderDrawable that holds the far-side mesh; without one,
 * nothing is drawn and the bounds query returns false.
 */
#include "art/RiderBackDrawable.hpp"

#include "art/RiderDrawable.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

namespace {

// Searches this object first, then its direct parent and no higher.
RiderDrawable* Owner(const engine::GameObject& self) {
  if (auto* here = self.GetComponent<RiderDrawable>()) return here;
  engine::GameObject* parent = self.parentObject();
  return parent ? parent->GetComponent<RiderDrawable>() : nullptr;
}

}  // namespace

void RiderBackDrawable::Draw(engine::RenderContext& context) {
  if (RiderDrawable* rider = Owner(*gameObject())) rider->DrawFar(context);
}

bool RiderBackDrawable::GetWorldBounds(engine::Rect& bounds) const {
  RiderDrawable* rider = Owner(*gameObject());
  return rider && rider->GetWorldBounds(bounds);
}

}  // namespace game
