#pragma once
// Keeps a rider's floating name label and pop-up icon upright above the bike, however the bike turns, and
// shows the racer's icon once the race has given it one.
#include <functional>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/render/SpriteRenderer.hpp"

namespace game {

class RacerTag : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> bike;  // the chassis it floats above
  // The icon the race gives the racer (null while there is no racer record): shown on iconRenderer, a child,
  // when this object is the icon holder. The holder pops up to iconShownScale.
  std::function<const engine::Sprite*()> icon;
  engine::Ref<engine::SpriteRenderer> iconRenderer;
  float iconShownScale = 1.0f;
  static constexpr float kStep = 0.42f;
  float height = 1.9f;     // above the chassis
  float iconWidth = 0.9f;  // metres across, once the holder has popped up to its full scale

  void LateUpdate() override;
};

}  // namespace game
