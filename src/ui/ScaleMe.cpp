#include "ui/ScaleMe.hpp"

#include "platform/engine/tween/Tween.hpp"

namespace game {

void ScaleMe::OnEnable() {
  popIns_.clear();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    engine::GameObject* button = buttons[i].get();
    if (!button) continue;
    const float wait = (delay + static_cast<float>(i)) * buttonQueDelay;
    popIns_.push_back(engine::Tween::ScaleFrom(
        *button, engine::Axes(0.0f, 0.0f), engine::TweenParams{}.Duration(time).Delay(wait).Easing(easetype).Local()));
  }
}

void ScaleMe::OnDisable() {
  // Unfinished pop-ins would otherwise resume on the next opening and fight the new ones.
  for (engine::TweenHandle handle : popIns_) engine::Tween::Stop(handle);
  popIns_.clear();
  for (auto& button : buttons)
    if (button) button->transform().localScale = engine::Vector3::one();
}

}  // namespace game
