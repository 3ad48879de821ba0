#pragma once
// The rider on a bike, drawn from a RiderPose in the bike's space (the object is a child of the chassis):
// helmet with goggles and a visor, jersey in the team colour, pants, gloves and boots. This component draws
// the body and the near arm and leg, in front of the bike; RiderBackDrawable on the same object draws the far
// arm and leg behind it. Animations set `pose` every frame; the shapes are rebuilt only when it changes.
#include "art/BikeLook.hpp"
#include "art/RiderPose.hpp"
#include "art/RiderSkeleton.hpp"
#include "art/ShapeMesh.hpp"
#include "platform/engine/render/Drawable.hpp"

namespace game {

class RiderDrawable : public engine::Drawable {
 public:
  RiderDrawable() = default;
  explicit RiderDrawable(const BikeLook& look) : look(look) {}

  BikeLook look;
  RiderPose pose = RiderPose::Seated();

  void Draw(engine::RenderContext& context) override;
  bool GetWorldBounds(engine::Rect& bounds) const override;

  // The far limbs, for RiderBackDrawable.
  void DrawFar(engine::RenderContext& context);
  // The shapes of the current pose (rebuilt if it changed).
  const ShapeMesh& nearMesh();
  const ShapeMesh& farMesh();

 private:
  void Refresh();
  ShapeMesh near_, far_;
  RiderPose built_;
  BikeLook builtLook_;
  bool hasMesh_ = false;
};

}  // namespace game
