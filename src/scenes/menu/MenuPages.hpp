#pragma once
// The pages of the "MainMenu" scene, one builder each. Every builder puts its page under `canvasRoot`,
// named after PageHandler's field for it, inactive, and hands back the page's component for wiring.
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
