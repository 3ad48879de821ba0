#include "scenes/race/RaceScreen.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "race/GameManager.hpp"
#include "scenes/kit/SaveNoticeStrip.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/menu/MenuPages.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

std::function<void()> Call(GameManager& manager, void (GameManager::*operation)()) {
  engine::Ref<GameManager> target = &manager;
  return [target, operation] {
    if (GameManager* gm = target.get()) (gm->*operation)();
  };
}

engine::Canvas& BuildRaceScreen(engine::Scene& scene, GameManager& manager) {
  kit::EnsureEventSystem(scene);
  engine::Canvas& canvas = kit::MakeCanvas(scene, "RaceScreen", kRaceScreenOrder);
  engine::GameObject& root = *canvas.gameObject();

  // Back to front: what rides along with the race, then the pages that stop it.
  BuildTopBar(root, manager);
  BuildRouteBar(root, manager);
  BuildRankingRows(root, manager);
  BuildCountdown(root, manager);
  BuildRaceNotices(root, manager);
  BuildForcedAdBreak(root, manager);
  kit::SaveNoticeStrip(root);  // under the pages, whose buttons share its place
  BuildStuntButton(root, manager);
  BuildRaceHints(root, manager);
  BuildObjectivePanel(root, manager);
  BuildHelpPanel(root, manager);
  BuildSnowPanel(root, manager);
  BuildBikeRewardPanel(root, manager);
  BuildLevelCompletePage(root, manager);
  BuildLevelFailPage(root, manager);
  BuildPausePanel(root, manager);
  // Over the level-complete page, where the policy opens them after the levels it lists.
  BuildRateAndSharePopUps(root, kRaceClick);

  engine::Canvas& loadingCanvas = kit::MakeCanvas(scene, "LoadingScreen", kLoadingOrder);
  BuildLoadingOverlay(*loadingCanvas.gameObject(), manager);
  return canvas;
}

}  // namespace game
