#pragma once
// Fades the text (or else the image) of its object in shortly after it is shown, and, when looping, out
// and in again for as long as it stays shown.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/tween/TweenParams.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class CrossFade : public engine::Behaviour {
 public:
  float duration = 0.5f;
  float delayTime = 0.5f;
  float waitTime = 1.0f;
  bool loop = false;
  engine::Ref<engine::Image> thisImg;
  engine::Ref<engine::Text> thisText;

  CrossFade();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void FadeIn();
  void FadeOut();

 private:
  engine::Graphic* Faded() const;
  engine::TweenHandle fade_;
};

}  // namespace game
