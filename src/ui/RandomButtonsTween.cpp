/*
 * OnEnable draws an index and starts an endless scale tween on that button; OnDisable finds the
 * same button again through randomNum, stops its tweens and resets its scale.
 */
#include "ui/RandomButtonsTween.hpp"

#include "platform/engine/Random.hpp"
#include "platform/engine/tween/Tween.hpp"

namespace game {

void RandomButtonsTween::OnEnable() {
  if (buttons.empty()) return;
  randomNum = engine::Random::Range(0, static_cast<int>(buttons.size()));
  engine::GameObject* button = Chosen();
  if (!button) return;
  engine::Tween::ScaleTo(
      *button, engine::Axes(1.1f, 1.1f),
      engine::TweenParams{}.Duration(0.35f).Easing(engine::EaseType::easeOutSine).Loop(engine::LoopType::pingPong));
}

void RandomButtonsTween::OnDisable() {
  engine::GameObject* button = Chosen();
  if (!button) return;
  engine::Tween::Stop(*button);
  // The rest scale is taken to be 1 on every axis, whatever the button had before.
  button->transform().localScale = engine::Vector3::one();
}

// Gives null for an index outside the list, such as 0 with no buttons, as well as for an empty
// slot.
engine::GameObject* RandomButtonsTween::Chosen() const {
  if (randomNum < 0 || static_cast<std::size_t>(randomNum) >= buttons.size()) return nullptr;
  return buttons[static_cast<std::size_t>(randomNum)].get();
}

}  // namespace game
