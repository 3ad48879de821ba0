#include "art/RacerTag.hpp"

#include <cmath>

#include "platform/engine/GameObject.hpp"

namespace game {

void RacerTag::LateUpdate() {
  if (!bike) return;
  const engine::Vector3 at = bike->transform().position();
  // Riders side by side stand one depth layer apart: their labels step up by layer so they never cover
  // each other.
  const int layer = static_cast<int>(std::lround(std::abs(at.z) / 2.0f)) % 3;
  transform().SetPosition({at.x, at.y + height + kStep * static_cast<float>(layer), transform().position().z});
  transform().SetEulerAngles({0, 0, 0});
  const engine::Sprite* shown = iconRenderer && icon ? icon() : nullptr;
  if (shown && !(iconRenderer->sprite == *shown)) {
    iconRenderer->sprite = *shown;
    const float width = *shown ? shown->size().x : 0.0f;
    const float k = width > 0 ? iconWidth / (iconShownScale * width) : 1.0f;
    iconRenderer->transform().localScale = {k, k, 1};
  }
}

}  // namespace game
