#pragma once
// On an object of a canvas: its graphics and everything under it turn as one picture. The branch is drawn
// upright into a picture the renderer keeps, made again only when the branch looks different (its size on
// screen, a text, a colour), and shown turned by the object's z rotation each frame: a wheel spinning with
// its labels and icons costs one resampling a frame instead of every shape turned. Only the z rotation
// turns the picture; an object also tilted about x or y is drawn as usual.
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

namespace engine {

class TurnAsPicture : public Component {
 public:
  TurnAsPicture();
  ~TurnAsPicture() override;

  // Local units around the object's rect that still belong to the picture (soft edges, what sticks out).
  float margin = 4;

  static bool AnyAlive() { return alive_ > 0; }

 private:
  static inline int alive_ = 0;
};

}  // namespace engine
