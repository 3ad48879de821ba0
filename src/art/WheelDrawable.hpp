#pragma once
// A dirt-bike wheel on its own physics body: knobbly black tyre, rim, spokes and hub, with the brake disc
// (front) or the sprocket (rear). Drawn in the wheel's local space, so the spokes turn with the body.
// The wheel is baked once into a picture at the size it shows on screen (shared by every wheel of that size
// and kind) and drawn as one quad: far cheaper than its few hundred triangles on a software renderer.
#include <string>

#include "art/BakedPicture.hpp"
#include "art/ShapeMesh.hpp"
#include "platform/engine/render/Drawable.hpp"

namespace game {

class WheelDrawable : public engine::Drawable {
 public:
  WheelDrawable() = default;
  WheelDrawable(float radius, bool front) : radius(radius), front(front) {}

  float radius = 0.325f;
  bool front = false;
  engine::Color rimColor = engine::Color::Hex(0xC9D1DA);

  void Draw(engine::RenderContext& context) override;
  bool GetWorldBounds(engine::Rect& bounds) const override;

  // The wheel's shapes in its local space (radius as set).
  static void BuildMesh(ShapeMesh& mesh, float radius, bool front, engine::Color rim);
  // The square of the wheel's space its picture covers.
  static engine::Rect Area(float radius);
  const BakedPicture& picture() const { return picture_; }

 private:
  BakedPicture picture_;
  std::string key_;
  float keyedRadius_ = -1;
  bool keyedFront_ = false;
  engine::Color keyedRim_;
};

}  // namespace game
