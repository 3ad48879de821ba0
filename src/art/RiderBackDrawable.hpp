#pragma once
// The rider's far arm and leg, drawn behind the bike. It lives on a child of the rider's object ("RiderBack")
// placed further back, so it sorts below the chassis while the body sorts above it, and hides with the rider.
#include "platform/engine/render/Drawable.hpp"

namespace game {

class RiderBackDrawable : public engine::Drawable {
 public:
  void Draw(engine::RenderContext& context) override;
  bool GetWorldBounds(engine::Rect& bounds) const override;
};

}  // namespace game
