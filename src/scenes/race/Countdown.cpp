#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Text.hpp"
#include "race/GameManager.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

engine::GameObject& BuildCountdown(engine::GameObject& root, GameManager& manager) {
  engine::GameObject& popup = Box(root, "raceCountDownPopup", Place::Fill());
  // The manager grows the caption to textSize times this size while fading it, so it starts modest.
  engine::Text& caption =
      Label(popup, "raceCountDownTxt", "3", Place::Centre({640, 220}, {0, 90}),
            TextLook{.size = 150, .color = engine::Color::Hex(0xFFD23F), .outline = 5, .shadow = true});
  caption.shadowOffset = {0, -8};
  caption.shadowColor = engine::Color{0.02f, 0.04f, 0.12f, 0.5f};
  manager.raceCountDownTxt = &caption;
  manager.raceCountDownPopup = &popup;
  popup.SetActive(false);
  return popup;
}

}  // namespace game
