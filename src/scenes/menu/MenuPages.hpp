#pragma once
// The pages of the "MainMenu" scene, one builder each. Each builds its page under the menu canvas's root,
// inactive (the page switcher shows it), wires the page's component and hands it back.
namespace engine {
class GameObject;
}

namespace game {
class ModeSelection;
class LevelSelection;
// The race-size page under `canvasRoot`, named "modeSelectionPage", inactive; returns its object.
engine::GameObject& BuildModeSelectionPage(engine::GameObject& canvasRoot, ModeSelection*& page);
// The level-selection page, named "levelSelectionPage", inactive; returns its object.
engine::GameObject& BuildLevelSelectionPage(engine::GameObject& canvasRoot, LevelSelection*& page);
}  // namespace game
