#pragma once
// The front suspension of a bike ("FSuspension"): chrome stanchions with guards from the front axle, sliding
// into the fork tubes that hang from the steering head, the triple clamps and the front number plate.
// The object sits at the front wheel's centre as a child of the chassis; the fork always aims at the
// chassis's steering head, so it stays whole however the wheel moves. With `wheel` set it follows that body
// itself, wherever its own object was last placed.
#include <string>

#include "art/BakedPicture.hpp"
#include "art/BikeLook.hpp"
#include "art/ShapeMesh.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Object.hpp"
#include "platform/engine/render/Drawable.hpp"

namespace game {

class ForkDrawable : public engine::Drawable {
 public:
  ForkDrawable() = default;
  explicit ForkDrawable(const BikeLook& look) : look(look) {}

  BikeLook look;
  engine::Ref<engine::GameObject> wheel;

  void Draw(engine::RenderContext& context) override;
  bool GetWorldBounds(engine::Rect& bounds) const override;

  // Axle and steering head in this object's local space, as drawn.
  void Ends(engine::Vector2& axle, engine::Vector2& head) const;

 private:
  static void BuildLower(ShapeMesh& mesh, const BikeLook& look);
  static void BuildUpper(ShapeMesh& mesh, const BikeLook& look);
  BakedPicture lower_, upper_;
  BikeLook keyed_;
  std::string lowerKey_, upperKey_;
};

}  // namespace game
