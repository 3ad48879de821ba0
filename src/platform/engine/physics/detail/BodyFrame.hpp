#pragma once
// How a transform maps to a rigid body pose and back. A body's frame is its object's world position with the
// direction of the object's local x axis; scale and mirroring stay in the shapes, seen from that frame.
#include "platform/engine/Math.hpp"
#include "platform/engine/Transform.hpp"

namespace engine::detail {

struct BodyPose {
  Vector2 position;
  float angle = 0;  // radians
};

class BodyFrame {
 public:
  static BodyPose Read(const Transform& transform);
  static BodyPose FromMatrix(const Affine2& world);
  // `target` (the host or a descendant of it) as seen from the host's body frame.
  static Affine2 Relative(const Transform& host, const Transform& target);
  // Places the transform so that its frame is `pose`, keeping its depth, scale and mirroring.
  static void Write(Transform& transform, const BodyPose& pose);

  static bool Same(const Affine2& a, const Affine2& b);
  static bool Near(const Affine2& a, const Affine2& b);
};

}  // namespace engine::detail
