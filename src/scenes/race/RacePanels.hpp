#pragma once
// The parts of the race screen, one builder each, used by BuildRaceScreen. Each builds under the canvas
// root, stores what it made in the manager's field and returns the part's root object.
#include <functional>

#include "menu/AudioClipManager.hpp"
#include "scenes/kit/UiKit.hpp"

namespace engine {
class GameObject;
}

namespace game {

class GameManager;

// Every button of the race screen clicks with the race's button sound.
inline constexpr kit::ClickSound kRaceClick = InGameSounds::Button;

// A button action that calls one of the manager's operations while the manager is alive.
std::function<void()> Call(GameManager& manager, void (GameManager::*operation)());

engine::GameObject& BuildTopBar(engine::GameObject& root, GameManager& manager);
engine::GameObject& BuildCountdown(engine::GameObject& root, GameManager& manager);
engine::GameObject& BuildRaceNotices(engine::GameObject& root, GameManager& manager);  // coins, resetting
engine::GameObject& BuildStuntButton(engine::GameObject& root, GameManager& manager);
engine::GameObject& BuildRaceHints(engine::GameObject& root, GameManager& manager);  // level-1 hints
engine::GameObject& BuildPausePanel(engine::GameObject& root, GameManager& manager);
engine::GameObject& BuildSnowPanel(engine::GameObject& root, GameManager& manager);
engine::GameObject& BuildHelpPanel(engine::GameObject& root, GameManager& manager);
engine::GameObject& BuildObjectivePanel(engine::GameObject& root, GameManager& manager);
engine::GameObject& BuildBikeRewardPanel(engine::GameObject& root, GameManager& manager);
engine::GameObject& BuildLevelCompletePage(engine::GameObject& root, GameManager& manager);  // raceCompletePage
engine::GameObject& BuildLevelFailPage(engine::GameObject& root, GameManager& manager);
engine::GameObject& BuildLoadingOverlay(engine::GameObject& root, GameManager& manager);
engine::GameObject& BuildRankingRows(engine::GameObject& root, GameManager& manager);  // the race tracker's slotsParent
engine::GameObject& BuildForcedAdBreak(engine::GameObject& root, GameManager& manager);  // ForcedAdTimer
engine::GameObject& BuildRouteBar(engine::GameObject& root, GameManager& manager);     // in the top bar when built

}  // namespace game
