#include "art/ui/Pulse.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Button.hpp"
#include "race/GameManager.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

engine::GameObject& BuildStuntButton(engine::GameObject& root, GameManager& manager) {
  // Right of centre and above the throttle and brake, where the right thumb reaches it without leaving the
  // pedals' corner for long.
  engine::Button& button =
      Localize(RoundButton(root, "PerformStunts", "FLIP", Place::At({1, 0}, {230, 230}, {-625, 300}), palette::kOrange,
                           kRaceClick, Call(manager, &GameManager::PerformStunts), IconKind::Retry),
               "flip");
  auto* breathe = button.gameObject()->AddComponent<Pulse>();
  breathe->scale = 1.07f;
  breathe->period = 1.1f;
  manager.stuntBtn = button.gameObject();
  button.gameObject()->SetActive(false);
  return *button.gameObject();
}

}  // namespace game
