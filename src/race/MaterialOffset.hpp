#pragma once
// Scrolls the main texture of a track decoration (a conveyor, a banner) along x with time.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Math.hpp"

namespace game {

// A drawing whose main texture can be shifted.
class TextureOffsetTarget {
 public:
  virtual ~TextureOffsetTarget() = default;
  virtual void SetMainTextureOffset(engine::Vector2 offset) = 0;
};

class MaterialOffset : public engine::Behaviour {
 public:
  float scrollSpeed = 0.5f;
  TextureOffsetTarget* rampRenderer = nullptr;

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Component> rendererComponent_;
};

}  // namespace game
