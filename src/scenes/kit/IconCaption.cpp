#include "scenes/kit/IconCaption.hpp"

#include <algorithm>

#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game::kit {

namespace {
constexpr float kSideRoom = 48;  // kept clear at the face's two ends together
// The caption's box is a little wider than its letters: the best fit keeps a word clear of its box's edges.
constexpr float kCaptionSlack = 1.08f;
}  // namespace

void IconCaption::Layout() {
  engine::Text* text = caption.get();
  if (!text) return;
  laidOut_ = text->text;
  done_ = true;
  const float room = std::max(face.x - kSideRoom - iconSide - gap, 10.0f);
  const float width = std::min(text->PreferredSize().x * kCaptionSlack, room);
  const float group = iconSide + gap + width;
  const float left = -group * 0.5f;
  if (engine::RectTransform* rt = captionRect.get()) {
    rt->anchoredPosition = {left + iconSide + gap + width * 0.5f, 0};
    rt->sizeDelta = {width + 4, face.y};
  }
  if (engine::RectTransform* rt = iconRect.get()) rt->anchoredPosition = {left + iconSide * 0.5f, 0};
}

void IconCaption::LateUpdate() {
  if (const engine::Text* text = caption.get(); text && (!done_ || text->text != laidOut_)) Layout();
}

}  // namespace game::kit
