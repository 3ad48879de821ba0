#include "race/ObjectivePanel.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/audio/AudioClip.hpp"
#include "platform/engine/audio/AudioSource.hpp"
#include "platform/engine/ui/Button.hpp"
#include "race/GameManager.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

engine::GameObject& BuildObjectivePanel(engine::GameObject& root, GameManager& manager) {
  engine::GameObject& objective = Modal(root, "ObjPanel");
  // Hidden before the panel's parts go on, so opening it (which freezes the race) happens only when the
  // race shows it.
  objective.SetActive(false);
  engine::GameObject& card =
      Panel(objective, "Card", Place::Centre({920, 700}),
            PanelStyle{.title = "OBJECTIVE", .titleKey = "objective", .header = palette::kOrange});
  IconBox(card, "Star", IconKind::Star, Place::Centre({70, 70}, {0, 170}), palette::kGold);

  // A fixed size that holds the longest translation: best fit would shrink the letters as they are typed.
  auto& text = Body(card, "ObjectiveText", "", Place::Centre({820, 260}, {0, -10}), 40);
  text.color = engine::Color::white();
  text.bestFit = false;
  text.alignment = engine::TextAnchor::UpperCenter;

  auto& adNotice = Body(card, "adtext", "", Place::Centre({800, 44}, {0, -165}), 30);
  Localize(adNotice, "ad_notice");
  adNotice.gameObject()->SetActive(false);

  engine::Button& ok = Localize(Button(card, "OkObj", "OK", ButtonStyle::Primary, Place::Centre({340, 140}, {0, -265}),
                                       kRaceClick, Call(manager, &GameManager::OkObj)),
                                "ok");
  ok.gameObject()->SetActive(false);  // shown once the objective is typed out

  auto* typing = objective.AddComponent<engine::AudioSource>();
  typing->clip = engine::AudioClip::Load("typing_loop");
  typing->playOnAwake = false;
  typing->loop = true;
  typing->volume = 0.8f;

  auto* panel = objective.AddComponent<ObjectivePanel>();
  panel->displayText = &text;
  panel->okBtnObjectivePanel = &ok;
  panel->okBtn = ok.gameObject();
  panel->adtext = adNotice.gameObject();

  manager.ObjPanel = &objective;
  return objective;
}

}  // namespace game
