#pragma once
// A solid shape of a control overlay (the race's on-screen throttle, brake and leans), hit by rays from the
// overlay's camera through the fingers: a polygon in the object's local space, or, without points, a box of
// `size` around `offset`. Which camera sees it: `camera` when set, else the first camera in the object's
// root hierarchy (the overlay holds its own camera), else the main camera. Only active, enabled shapes on
// a layer the camera renders are hit.
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Object.hpp"

namespace engine {

class Camera;

class OverlayHitShape : public Component {
 public:
  OverlayHitShape();
  ~OverlayHitShape() override;

  std::vector<Vector2> points;
  Vector2 size{1.0f, 1.0f};
  Vector2 offset;
  Ref<Camera> camera;

  Camera* ResolveCamera() const;
  // Whether a world point lies inside the shape.
  bool ContainsWorldPoint(Vector2 world) const;
  // The shape's centre (the box centre or the polygon's vertex average) in world space.
  Vector2 WorldCenter() const;

  // Every live shape in creation order. Engine-internal.
  static const std::vector<OverlayHitShape*>& All();

 private:
  std::size_t registryIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
