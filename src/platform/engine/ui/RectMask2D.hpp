#pragma once
// Clips the drawing of everything under its object to the object's rect, and the pointer with it: a widget
// outside the mask cannot be hit (scroll lists).
#include "platform/engine/Component.hpp"

namespace engine {

class RectMask2D : public Component {
 public:
  float padding = 0;  // canvas units shrunk from every edge
};

}  // namespace engine
