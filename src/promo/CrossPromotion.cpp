#include "promo/CrossPromotion.hpp"

#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/ui/Image.hpp"

namespace game {

void CrossPromotion::OnEnable() {
  for (const CP_Data& entry : CrossPromo) {
    engine::Button* button = entry.Button.get();
    auto* image = button ? button->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (image && entry.GameIcon) image->sprite = entry.GameIcon;
  }
  // Routines end when the strip hides, so each showing starts again from the first game.
  StartRoutine(Rotate());
}

engine::Routine CrossPromotion::Rotate() {
  // Nothing to promote: the strip stays empty rather than picking from an empty list.
  if (CrossPromo.empty()) co_return;
  std::size_t index = 0;
  for (;;) {
    if (index >= CrossPromo.size()) index = 0;
    for (const CP_Data& entry : CrossPromo)
      if (engine::Button* button = entry.Button.get()) button->gameObject()->SetActive(false);
    if (engine::Button* button = CrossPromo[index].Button.get()) button->gameObject()->SetActive(true);
    ++index;
    co_await engine::WaitRealtime(TimeInterval);
  }
}

void CrossPromotion::CrossPromotionButton(int buttonNum) {
  if (buttonNum < 0 || buttonNum >= static_cast<int>(CrossPromo.size())) {
    engine::Log::Warning("CrossPromotion: no game {}", buttonNum);
    return;
  }
  engine::Application::OpenURL(CrossPromo[static_cast<std::size_t>(buttonNum)].GameLink);
}

}  // namespace game
