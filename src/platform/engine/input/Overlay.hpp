#pragma once
// Rays from an overlay camera through a screen point against the overlay's solid shapes.
#include <vector>

#include "platform/engine/Math.hpp"

namespace engine {

class Camera;
class GameObject;

class Overlay {
 public:
  // The objects whose shapes the camera sees under the screen point (pixels, bottom-left), front-most first
  // (smaller world z first; on equal z the later created one). Points outside the camera's viewport hit
  // nothing.
  static std::vector<GameObject*> RaycastAll(const Camera& camera, Vector2 screenPoint);
  // The front-most of them, or null.
  static GameObject* Raycast(const Camera& camera, Vector2 screenPoint);
};

}  // namespace engine
