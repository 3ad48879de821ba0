#pragma once
// The motions the promotion pop-ups share: the panel drops into its place from far above, and a button
// grows from nothing to its full size after a pause. Both are local, spring-eased and skip a missing object.
#include "platform/engine/GameObject.hpp"

namespace game::promo {

inline constexpr float kEntranceRise = 1000;
inline constexpr float kEntranceSeconds = 0.4f;

// Puts the panel at its place and drops it there from y = kEntranceRise.
void PanelEntrance(engine::GameObject* panel);
// Stops what the button was doing, sets it to full size and grows it from zero in `seconds`, `delay` later.
// `ignoreTimeScale`: the growth runs while the game is paused.
void GrowIn(engine::GameObject* button, float seconds, float delay, bool ignoreTimeScale = false);

}  // namespace game::promo
