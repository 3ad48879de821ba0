#pragma once
// Keeps a rider's floating name label and pop-up icon upright above the bike, however the bike turns, and
// shows the racer record's icon once the race has given it one.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/render/SpriteRenderer.hpp"
#include "race/BikerDetails.hpp"

namespace game {

class RacerTag : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> bike;  // the chassis it floats above
  engine::Ref<BikerDetails> details;
  engine::Ref<engine::SpriteRenderer> iconRenderer;  // on a child, when this object is the icon holder
  static constexpr float kStep = 0.42f;
  float height = 1.9f;                               // above the chassis
  float iconWidth = 0.9f;  // metres across, once the holder has popped up to its full scale

  void LateUpdate() override;
};

}  // namespace game
