/*
 * Finds and caches the widget's RectTransform, mixes the state look into colours, and tracks
 * between draws whether the on-screen scale is still changing.
 */
#include "platform/engine/ui/Graphic.hpp"

#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/RectTransform.hpp"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  if (RectTransform* rt = rectTransform_.get()) return rt;
  if (!gameObject()) return nullptr;
  rectTransform_ = gameObject()->GetComponent<RectTransform>();
  return rectTransform_.get();
}

Color Graphic::ApplyState(Color c) const {
  if (stateGrey > 0) {
    float grey = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
    c = Color::Lerp(c, Color{grey, grey, grey, c.a}, Mathf::Clamp01(stateGrey));
  }
  return {c.r * stateTint.r, c.g * stateTint.g, c.b * stateTint.b, c.a * stateTint.a};
}

bool Graphic::SizeChanging(float pixelScale) {
  constexpr int kSettleFrames = 30;
  // The first call has no earlier scale and counts as steady. After a change, that call and the
  // next 29 steady ones return true, then false.
  if (lastPixelScale_ > 0 && std::fabs(pixelScale - lastPixelScale_) > 1e-4f * pixelScale)
    scaleSettling_ = kSettleFrames;
  else if (scaleSettling_ > 0)
    --scaleSettling_;
  lastPixelScale_ = pixelScale;
  return scaleSettling_ > 0;
}

}  // namespace engine
