#pragma once
// The solid volume of a piece of scenery in depth, for pieces that can switch between a flat (2D) and a
// volume (3D) collision mode. The simulation is two-dimensional: a volume collider takes part in no contact
// and no query; it records the piece's mode so that switching back restores the flat colliders.
#include "platform/engine/Component.hpp"

namespace engine {

class MeshCollider : public Component {};

}  // namespace engine
