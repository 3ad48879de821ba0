#pragma once
// What a pointer (a finger, or the mouse acting as finger 0) did, handed to OnPointerDown/Up/Click and to
// drag handlers. Object pointers are valid during the callback only.
#include "platform/engine/Math.hpp"

namespace engine {

class GameObject;
class Camera;

struct PointerEventData {
  Vector2 position;                             // screen pixels, bottom-left origin
  Vector2 delta;                                // since the previous frame
  Vector2 pressPosition;                        // where the pointer came down
  int pointerId = 0;                            // the touch's fingerId
  GameObject* pointerPress = nullptr;           // the object that received the pointer down
  GameObject* pointerCurrentRaycast = nullptr;  // the front-most object under the pointer now
  GameObject* pointerDrag = nullptr;            // the object being dragged, if any
  Camera* camera = nullptr;                     // the camera whose shape or collider was hit; null for the interface
  bool eligibleForClick = false;
  bool dragging = false;
  int clickCount = 1;
  float clickTime = 0;  // unscaled time of the press
};

}  // namespace engine
