#pragma once
// On a track piece: switches the piece between its flat colliders (one on the single child of each drawn
// part) and volume colliders on the drawn parts themselves.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/physics/Collider2D.hpp"
#include "platform/engine/physics/MeshCollider.hpp"

namespace game {

class CollisionConverter : public engine::Behaviour {
 public:
  std::string _in = "2D";
  std::vector<engine::Ref<engine::Collider2D>> PCollisers;
  std::vector<engine::Ref<engine::MeshCollider>> MColliders;

  void Start() override;
  void ConvertCollisionTo2D();
  void ConvertCollisionTo3D();
};

}  // namespace game
