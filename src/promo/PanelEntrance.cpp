/*
 * Plays the entrance motions of the pop-ups. Both functions stop the running tween, restore the
 * resting state, then animate from a displaced one; that order matters because a "from" tween ends
 * at the value it finds when it starts.
 */
#include "promo/PanelEntrance.hpp"

#include "platform/engine/Transform.hpp"
#include "platform/engine/tween/Tween.hpp"
#include "platform/engine/ui/RectTransform.hpp"

namespace game::promo {

void PanelEntrance(engine::GameObject* panel) {
  if (!panel) return;
  // Reopened mid-drop at y = 400 without the stop and reset, the panel would take 400 as its
  // resting place.
  engine::Tween::Stop(*panel);
  if (auto* rect = panel->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {};
  panel->transform().localPosition = {};
  engine::Tween::MoveFrom(*panel, engine::Axes::Y(kEntranceRise),
                          engine::TweenParams{}.Duration(kEntranceSeconds).Easing(engine::EaseType::spring).Local());
}

void GrowIn(engine::GameObject* button, float seconds, float delay, bool ignoreTimeScale) {
  if (!button) return;
  engine::Tween::Stop(*button);
  // Full size is the target of the growth; a button caught at 0.3 would otherwise stay that small.
  button->transform().localScale = engine::Vector3::one();
  engine::TweenParams params = engine::TweenParams{}.Duration(seconds).Delay(delay).Easing(engine::EaseType::spring);
  params.ignoreTimeScale = ignoreTimeScale;
  engine::Tween::ScaleFrom(*button, engine::Axes(0.0f, 0.0f), params);
}

}  // namespace game::promo
