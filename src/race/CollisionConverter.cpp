/*
 * Start walks the direct children of the piece and fills two lists, flat colliders and volume
 * colliders. The two convert methods then enable one list and disable the other. _in names the
 * current state, so asking for the state already held does nothing.
 */
#include "race/CollisionConverter.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "platform/engine/render/Drawable.hpp"

namespace game {

void CollisionConverter::Start() {
  engine::Transform& piece = transform();
  for (int i = 0; i < piece.childCount(); ++i) {
    engine::GameObject& part = piece.GetChild(i)->gameObject();
    if (!part.GetComponent<engine::Drawable>()) continue;
    engine::MeshCollider* volume = part.GetComponent<engine::MeshCollider>();
    if (!volume) volume = part.AddComponent<engine::MeshCollider>();
    MColliders.emplace_back(volume);
    // A part without exactly one child gets a volume collider but no entry in the flat list.
    if (part.transform().childCount() != 1) continue;
    engine::GameObject& flat = part.transform().GetChild(0)->gameObject();
    if (auto* collider = flat.GetComponent<engine::Collider2D>())
      PCollisers.emplace_back(collider);
    else
      engine::Log::Error("MISSING 2D COLLIDER -{0}", part.name);
  }
  ConvertCollisionTo2D();
}

void CollisionConverter::ConvertCollisionTo2D() {
  if (_in == "2D") return;
  for (auto& collider : PCollisers)
    if (collider) collider->gameObject()->SetActive(true);
  // Volumes are switched as components because they sit on the drawn part itself; deactivating
  // that object would hide the part. Flat colliders have their own child object, which can go as a
  // whole.
  for (auto& volume : MColliders)
    if (volume) volume->SetEnabled(false);
  _in = "2D";
}

void CollisionConverter::ConvertCollisionTo3D() {
  if (_in == "3D") return;
  if (auto* rb = gameObject()->GetComponent<engine::Rigidbody2D>()) engine::Destroy(rb);
  for (auto& collider : PCollisers)
    if (collider) collider->gameObject()->SetActive(false);
  for (auto& volume : MColliders)
    if (volume) volume->SetEnabled(true);
  _in = "3D";
}

}  // namespace game
