#pragma once
// The race scene's interface: top bar, countdown, in-race notices and hints, the stunt button and the
// pause, snow offer, help, objective and bike offer panels, plus the loading overlay on a canvas of its own
// above every other page. Fills the manager's interface fields; every part but the top bar starts hidden
// and the manager shows them. The bottom-left and bottom-right corners are left to the driving controls.
namespace engine {
class Canvas;
class Scene;
}  // namespace engine

namespace game {

class GameManager;

// Sorting orders: the race interface over the controls' overlay, the loading overlay over everything.
inline constexpr int kRaceScreenOrder = 10;
inline constexpr int kLoadingOrder = 100;

// Builds the interface into the scene and wires it to the manager; returns the race interface canvas.
engine::Canvas& BuildRaceScreen(engine::Scene& scene, GameManager& manager);

}  // namespace game
