#pragma once
// The chassis of a motocross bike, side view, facing +x in the chassis's local space (BikeGeometry): frame,
// engine, exhaust, tank and shrouds in the bike's colour with a darker outline and a highlight stripe, seat,
// fenders, handlebar and the side number plate. The fork, the swing arm and the wheels are separate
// drawables because they move with the suspension and the wheel bodies. The chassis is baked into a picture
// (with its race number) per look and zoom and drawn as one quad.
#include <string>

#include "art/BakedPicture.hpp"
#include "art/BikeLook.hpp"
#include "art/ShapeMesh.hpp"
#include "platform/engine/render/Drawable.hpp"

namespace game {

class BikeDrawable : public engine::Drawable {
 public:
  BikeDrawable() = default;
  explicit BikeDrawable(const BikeLook& look) : look(look) {}

  BikeLook look;

  void Draw(engine::RenderContext& context) override;
  bool GetWorldBounds(engine::Rect& bounds) const override;

  // The chassis's shapes for a look, in local units.
  static void BuildMesh(ShapeMesh& mesh, const BikeLook& look);
  // The colour the race number is printed in on the plate.
  static engine::Color NumberColor(const BikeLook& look);
  // The part of the chassis's space the picture covers.
  static engine::Rect Area();
  const BakedPicture& picture() const { return picture_; }

 private:
  BakedPicture picture_;
  BikeLook keyed_;
  std::string key_;
};

}  // namespace game
