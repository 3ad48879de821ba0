#pragma once
// The rear swing arm of a bike ("BWheelRod") with its chain: an alloy beam from the pivot on the frame to the
// rear axle along the object's +x axis. The race turns the object towards the rear wheel every physics step;
// with `wheel` set the arm also aims and stretches to that body itself, so it always ends on the axle.
#include <string>

#include "art/BakedPicture.hpp"
#include "art/ShapeMesh.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Object.hpp"
#include "platform/engine/render/Drawable.hpp"

namespace game {

class SwingArmDrawable : public engine::Drawable {
 public:
  SwingArmDrawable();

  engine::Ref<engine::GameObject> wheel;
  // Pivot to axle at rest.
  float length;

  void Draw(engine::RenderContext& context) override;
  bool GetWorldBounds(engine::Rect& bounds) const override;

 private:
  static void BuildMesh(ShapeMesh& mesh, float length);
  engine::Rect Area() const;
  BakedPicture picture_;
  std::string key_;
  float keyedLength_ = -1;
};

}  // namespace game
