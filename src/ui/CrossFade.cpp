#include "ui/CrossFade.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/tween/Tween.hpp"

namespace game {

CrossFade::CrossFade() {
  RegisterInvokable("FadeIn", [this] { FadeIn(); });
  RegisterInvokable("FadeOut", [this] { FadeOut(); });
}

void CrossFade::Awake() {
  thisImg = gameObject()->GetComponent<engine::Image>();
  thisText = gameObject()->GetComponent<engine::Text>();
}

void CrossFade::OnEnable() {
  engine::Graphic* graphic = Faded();
  if (!graphic) return;
  engine::Tween::Stop(fade_);
  graphic->color.a = 0;
  Invoke("FadeIn", delayTime);
}

void CrossFade::OnDisable() {
  // Delayed calls outlive deactivation; the cycle of one showing must not run on into the next.
  CancelInvoke();
  engine::Graphic* graphic = Faded();
  if (!graphic) return;
  if (gameObject()->activeInHierarchy()) {
    fade_ = engine::Tween::FadeTo(*graphic, 1.0f, engine::TweenParams{}.Duration(duration));
    return;
  }
  // Tweens stand still on hidden objects: a fade started now would only play out on the next showing.
  engine::Tween::Stop(fade_);
  graphic->color.a = 1;
}

void CrossFade::FadeIn() {
  engine::Graphic* graphic = Faded();
  if (!graphic) return;
  fade_ = engine::Tween::FadeTo(*graphic, 1.0f, engine::TweenParams{}.Duration(duration).IgnoreTimeScale());
  if (loop) Invoke("FadeOut", waitTime);
}

void CrossFade::FadeOut() {
  engine::Graphic* graphic = Faded();
  if (!graphic) return;
  fade_ = engine::Tween::FadeTo(*graphic, 0.0f, engine::TweenParams{}.Duration(duration));
  Invoke("FadeIn", duration);
}

engine::Graphic* CrossFade::Faded() const {
  if (engine::Text* text = thisText.get()) return text;
  return thisImg.get();
}

}  // namespace game
