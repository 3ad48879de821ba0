#pragma once
// A rectangle of `size` centred on `offset`, optionally rounded by `edgeRadius` (which adds to its extent).
#include "platform/engine/physics/Collider2D.hpp"

namespace engine {

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 value);
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float value);

  void BuildShapes(const Affine2& toFrame, std::vector<Shape>& out) const override;

 private:
  Vector2 size_{1, 1};
  float edgeRadius_ = 0;
};

}  // namespace engine
