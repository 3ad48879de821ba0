#pragma once
// The cross-promotion strip: a row of the maker's games of which one button shows at a time, the next every
// `TimeInterval` seconds of real time (so it goes on while the game is paused), from the first each time the
// strip shows. A button opens its game's link.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/render/Sprite.hpp"
#include "platform/engine/ui/Button.hpp"

namespace game {

struct CP_Data {
  engine::Ref<engine::Button> Button;  // with an Image on its object
  std::string GameLink;
  engine::Sprite GameIcon;
};

class CrossPromotion : public engine::Behaviour {
 public:
  std::vector<CP_Data> CrossPromo;
  float TimeInterval = 2;

  void OnEnable() override;
  void CrossPromotionButton(int buttonNum);

 private:
  engine::Routine Rotate();
};

}  // namespace game
