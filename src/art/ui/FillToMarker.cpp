#include "art/ui/FillToMarker.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"

namespace game {

void FillToMarker::OnEnable() {
  image_ = gameObject()->GetComponent<engine::Image>();
  box_ = gameObject()->GetComponent<engine::RectTransform>();
}

void FillToMarker::LateUpdate() {
  engine::Image* image = image_.get();
  engine::RectTransform* box = box_.get();
  if (!image || !box || !marker) return;
  const engine::Rect r = box->rect();
  if (r.width <= 0) return;
  // The marker's position in the bar's own space, so the canvas scale does not matter.
  const engine::Vector3 local = transform().InverseTransformPoint(marker->transform().position());
  image->fillAmount = engine::Mathf::Clamp01((local.x - r.x) / r.width);
}

}  // namespace game
