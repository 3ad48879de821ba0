#pragma once
// One finger on the screen as the game reads it. Positions are screen pixels with the origin at the
// bottom-left corner and y up (as Camera::ScreenToWorldPoint expects); deltaPosition is the move since the
// previous frame.
#include "platform/engine/Math.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 rawPosition;  // where the finger first came down
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

}  // namespace engine
