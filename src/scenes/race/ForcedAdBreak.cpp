#include "ads/TimerAd_ForcedAd.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Text.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

// The countdown to the race's forced ad: a small card under the top bar, so the last seconds before the ad
// can still be ridden.
engine::GameObject& BuildForcedAdBreak(engine::GameObject& root, GameManager&) {
  engine::GameObject& timer = Box(root, "ForcedAdTimer", Place::Fill());
  auto* forced = timer.AddComponent<TimerAd_ForcedAd>();

  engine::GameObject& card =
      Panel(timer, "adBreak", Place::At({0.5f, 1}, {460, 190}, {0, -190}), PanelStyle{.title = "", .popIn = true});
  Localize(Label(card, "Caption", "AD BREAK IN", Place::At({0.5f, 1}, {400, 60}, {0, -18}),
                 TextLook{.size = 40, .color = palette::kSoftText}),
           "ad_break_in");
  forced->TimmerText = &Label(card, "TimmerText", "3", Place::At({0.5f, 0}, {200, 110}, {0, 10}),
                              TextLook{.size = 96, .color = palette::kGold, .shadow = true});
  forced->adBreak = &card;
  card.SetActive(false);
  return timer;
}

}  // namespace game
