/*
 * Finds the first component that can shift its texture and moves it every frame.
 */
#include "race/MaterialOffset.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"

namespace game {

void MaterialOffset::Start() {
  rampRenderer = nullptr;
  for (auto& c : gameObject()->components())
    if (auto* target = dynamic_cast<TextureOffsetTarget*>(c.get())) {
      rampRenderer = target;
      rendererComponent_ = c.get();
      break;
    }
}

void MaterialOffset::Update() {
  if (!rampRenderer || !rendererComponent_) return;
  // The offset comes from total time, not from steps: at speed 0.5, 4 seconds give 2.
  rampRenderer->SetMainTextureOffset({engine::Time::time * scrollSpeed, 0});
}

}  // namespace game
