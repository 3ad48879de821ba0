#include "ui/ScaleUI.hpp"

#include "platform/engine/tween/Tween.hpp"

namespace game {

void ScaleUI::OnEnable() {
  popIns_.clear();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    engine::GameObject* button = buttons[i].get();
    if (!button) continue;
    const float wait = (delay + static_cast<float>(i)) * buttonQueDelay;
    const engine::Vector3 size = button->transform().localScale;
    popIns_.push_back(
        {button, size,
         engine::Tween::ScaleFrom(
             *button, engine::Axes(0.0f, 0.0f),
             engine::TweenParams{}.Duration(time).Delay(wait).Easing(easetype).Local().IgnoreTimeScale())});
  }
}

void ScaleUI::OnDisable() {
  // A page closed mid-animation would otherwise reopen growing its buttons only to the size they had reached.
  for (PopIn& popIn : popIns_) {
    if (!engine::Tween::IsRunning(popIn.tween)) continue;
    engine::Tween::Stop(popIn.tween);
    if (popIn.button) popIn.button->transform().localScale = popIn.size;
  }
  popIns_.clear();
}

}  // namespace game
