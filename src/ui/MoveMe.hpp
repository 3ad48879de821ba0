#pragma once
// Brings a page's elements in one after another each time the page opens: sliding in from an offset along
// one axis, or growing from nothing.
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/tween/TweenParams.hpp"

namespace game {

enum class TweenType { scalable = 0, movable = 1 };
enum class MoveAxis { X = 0, Y = 1 };

const char* MoveAxisName(MoveAxis axis);

class MoveMe : public engine::Behaviour {
 public:
  TweenType tweenTypee = TweenType::scalable;
  MoveAxis axis = MoveAxis::X;
  int x = 0;  // local x the elements slide in from
  int y = 0;  // local y the elements slide in from
  float time = 0;
  std::vector<engine::Ref<engine::GameObject>> button;
  engine::EaseType easetype = engine::EaseType::linear;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Entrance {
    std::size_t index = 0;
    engine::Ref<engine::GameObject> element;
    bool moved = false;  // slid in (else grown)
    engine::Vector3 place;
    engine::Vector3 size;
    engine::TweenHandle tween;
  };
  std::vector<Entrance> entrances_;
};

}  // namespace game
