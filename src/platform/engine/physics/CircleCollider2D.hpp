#pragma once
// A circle; its radius grows with the larger of the object's x and y scales.
#include "platform/engine/physics/Collider2D.hpp"

namespace engine {

class CircleCollider2D final : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float value);

  void BuildShapes(const Affine2& toFrame, std::vector<Shape>& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
