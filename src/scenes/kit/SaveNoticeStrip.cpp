/*
 * Builds a warning strip from UiKit pieces under a holder that fills the root. The mark and both
 * texts are children of the strip, so switching that one object shows or hides them together.
 */
#include "scenes/kit/SaveNoticeStrip.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "scenes/kit/UiKit.hpp"
#include "ui/SaveNotice.hpp"

namespace game::kit {

engine::GameObject& SaveNoticeStrip(engine::GameObject& root) {
  engine::GameObject& holder = Box(root, "SaveNotice", Place::Fill());
  engine::GameObject& strip = Panel(holder, "SaveNoticeStrip", Place::At({0.5f, 0}, {740, 124}, {0, kSafeMargin}));
  auto* body = strip.GetComponent<engine::Image>();
  body->borderColor = palette::kRed;
  body->raycastTarget = false;  // lies over the race: a tap there is meant for the game
  ImageBox(strip, "Mark", Place::At({0, 0.5f}, {76, 76}, {24, 0}), palette::kRed, 38);
  Label(strip, "MarkSign", "!", Place::At({0, 0.5f}, {76, 76}, {24, 0}), TextLook{.size = 60});
  // The left inset of 122 clears the mark, which ends at 24 + 76 = 100. In the 124 height the
  // caption spans 58 to 114 and the detail 12 to 58.
  Localize(Label(strip, "Caption", "PROGRESS IS NOT BEING SAVED", Place::Fill(122, 58, 24, 10),
                 TextLook{.size = 44, .color = palette::kGold, .align = engine::TextAnchor::MiddleLeft, .shadow = true}),
           "save_notice_title");
  Localize(Label(strip, "Detail", "The disk may be full, or the data folder unusable.", Place::Fill(122, 12, 24, 66),
                 TextLook{.font = engine::FontFace::Body,
                          .size = 32,
                          .color = palette::kSoftText,
                          .align = engine::TextAnchor::MiddleLeft}),
           "save_notice_detail");
  strip.SetActive(false);
  // Sits on the holder, not on the strip it switches, so hiding the strip leaves SaveNotice's own
  // object active.
  holder.AddComponent<SaveNotice>()->strip = &strip;
  return holder;
}

}  // namespace game::kit
