/*
 * OnEnable records where each element stands and how large it is, then starts its entrance tween;
 * OnDisable uses those records to put back whatever was cut short. entrances_ carries this state
 * and lives for one showing only, being cleared at both ends. Empty slots in button get no record,
 * so a position in entrances_ need not match one in button.
 */
#include "ui/MoveMe.hpp"

#include "platform/engine/Log.hpp"
#include "platform/engine/tween/Tween.hpp"

namespace game {

const char* MoveAxisName(MoveAxis axis) {
  switch (axis) {
    case MoveAxis::X:
      return "X";
    case MoveAxis::Y:
      return "Y";
  }
  return "?";
}

void MoveMe::OnEnable() {
  entrances_.clear();
  for (std::size_t i = 0; i < button.size(); ++i) {
    engine::GameObject* element = button[i].get();
    if (!element) continue;
    auto& t = element->transform();
    // Place and size are read before the tween is created, because a From tween starts the element
    // away from them.
    Entrance entrance{i, element, tweenTypee == TweenType::movable, t.localPosition, t.localScale, {}};
    // The delay follows the slot, not the count of started tweens: slot 0 waits 0.2 s and slot 2
    // waits 0.6 s, even if slot 1 is empty.
    const auto params =
        engine::TweenParams{}.Duration(time).Delay(static_cast<float>(i + 1) * 0.2f).Easing(easetype).Local();
    if (tweenTypee == TweenType::scalable)
      entrance.tween = engine::Tween::ScaleFrom(*element, engine::Axes(0.0f, 0.0f), params);
    else if (axis == MoveAxis::X)
      entrance.tween = engine::Tween::MoveFrom(*element, engine::Axes::X(static_cast<float>(x)), params);
    else
      entrance.tween = engine::Tween::MoveFrom(*element, engine::Axes::Y(static_cast<float>(y)), params);
    entrances_.push_back(std::move(entrance));
  }
}

void MoveMe::OnDisable() {
  engine::Log::Info("OnDisable");
  // Unfinished entrances would otherwise resume on the next opening and leave elements short of their place.
  for (Entrance& e : entrances_) {
    if (!engine::Tween::IsRunning(e.tween)) continue;
    engine::Tween::Stop(e.tween);
    if (!e.element) continue;
    if (e.moved)
      e.element->transform().localPosition = e.place;
    else
      e.element->transform().localScale = e.size;
  }
  // Unlike the loop above, this also resets an element whose slide had finished. The index test
  // matters when slot 0 is empty, as the front record then belongs to a later element.
  if (tweenTypee == TweenType::movable && axis == MoveAxis::X) {
    engine::Log::Info("axisIs{}", MoveAxisName(axis));
    // The first element rests where it stood when the page opened, not at a made-up (0, y, 0).
    if (!entrances_.empty() && entrances_.front().index == 0 && entrances_.front().element)
      entrances_.front().element->transform().localPosition = entrances_.front().place;
  }
  entrances_.clear();
}

}  // namespace game
