/*
 * Adds up frame time and maps it to the image's fill on each update.
 */
#include "startup/LoadingBar.hpp"

#include <algorithm>

#include "platform/engine/Time.hpp"

namespace game {

// With seconds at 4, one second in gives 1 - 0.75 * 0.75 = 0.4375. A duration of zero, below zero
// or NaN counts as finished.
float LoadingBar::Progress(float elapsed, float seconds) {
  if (!(seconds > 0)) return 1;
  const float t = std::clamp(elapsed / seconds, 0.0f, 1.0f);
  return 1 - (1 - t) * (1 - t);
}

void LoadingBar::OnEnable() {
  elapsed_ = 0;
  if (engine::Image* image = fill.get()) image->fillAmount = 0;
}

void LoadingBar::Update() {
  elapsed_ += engine::Time::deltaTime;
  if (engine::Image* image = fill.get()) image->fillAmount = Progress(elapsed_, seconds);
}

}  // namespace game
