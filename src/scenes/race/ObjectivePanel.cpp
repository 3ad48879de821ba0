#include "platform/engine/GameObject.hpp"
#include "race/GameManager.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

engine::GameObject& BuildObjectivePanel(engine::GameObject& root, GameManager& manager) {
  engine::GameObject& objective = Modal(root, "ObjPanel");
  engine::GameObject& card =
      Panel(objective, "Card", Place::Centre({920, 700}), PanelStyle{.title = "OBJECTIVE", .header = palette::kOrange});
  IconBox(card, "Star", IconKind::Star, Place::Centre({110, 110}, {0, 130}), palette::kGold);
  auto& text = Body(card, "ObjectiveText", "Race to the finish line and beat the other riders!",
                    Place::Centre({780, 150}, {0, -30}), 46);
  text.color = engine::Color::white();
  Button(card, "OkObj", "OK", ButtonStyle::Primary, Place::Centre({340, 140}, {0, -235}),
         Call(manager, &GameManager::OkObj));
  manager.ObjPanel = &objective;
  objective.SetActive(false);
  return objective;
}

}  // namespace game
