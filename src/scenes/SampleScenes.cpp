/*
 * Builds a sample page with a coin count, two ad buttons and a way back to the main menu. The
 * buttons reach the ad manager through one small wrapper, which looks it up at the moment of the
 * press.
 */
#include "scenes/SampleScenes.hpp"

#include <string>

#include "ads/AdManager.hpp"
#include "menu/AudioClipManager.hpp"
#include "menu/MenuSample.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/FocusNavigator.hpp"
#include "scenes/kit/UiKit.hpp"

namespace game {

void BuildLevelSelectionSampleScene(engine::Scene& scene) {
  kit::EnsureEventSystem(scene);
  engine::Canvas& canvas = kit::MakeCanvas(scene, "SampleCanvas", 0);
  engine::GameObject& root = *canvas.gameObject();
  kit::Title(root, "Title", "Sample levels", kit::Place::Centre({1400, 160}, {0, 330}), 110);
  // The saved count is read once, while the scene is built, and falls back to the sample's
  // starting amount when nothing is stored. No code here updates the label afterwards.
  kit::Label(root, "Coins", "Coins:" + std::to_string(engine::Prefs::GetInt("MyCoins", MenuSample::kStartCoins)),
             kit::Place::At({1, 1}, {420, 90}, {-kit::kSafeMargin, -kit::kSafeMargin}));
  // Wraps an ad call into a button callback. Looking up the instance on each press, not while
  // building, means a manager made later is still found, and a press without one does nothing.
  auto policy = [](auto call) {
    return [call] {
      if (AdManager* ads = AdManager::_instance.get()) call(*ads);
    };
  };
  const float row = -20;
  // The two buttons are 460 wide and centred at -260 and 260, which leaves a gap of 60 between
  // them.
  kit::Button(root, "LevelAd", "Level ad", kit::ButtonStyle::Primary, kit::Place::Centre({460, 150}, {-260, row}),
              MenuSounds::Button, policy([](AdManager& ads) { ads.RunActions(PageType::LvlSelection, 1, 0); }));
  kit::Button(root, "RewardVideo", "Reward video", kit::ButtonStyle::Primary,
              kit::Place::Centre({460, 150}, {260, row}), MenuSounds::Button,
              policy([](AdManager& ads) { ads.ShowRewardVideo(MenuSample::kVideoCoins, RewardType::Coins); }));
  engine::Button& back =
      kit::Button(root, "Back", "Back", kit::ButtonStyle::Secondary, kit::Place::Centre({360, 130}, {0, -260}),
                  MenuSounds::Button, [] { engine::SceneManager::LoadScene("MainMenu"); });
  root.AddComponent<engine::FocusNavigator>()->AddPage(root, back);
}

}  // namespace game
