#pragma once
// The race scene "InGame": levels, bikes, theme scenery, camera rig, sounds, the race manager and its screen.
#include "platform/engine/Scene.hpp"

namespace game {

// Scene defaults for a race entered without the menu (the command line's --level, --racers, --bike).
struct RaceLaunch {
  // Becomes the level selection's number when the scene is next built, and is then used up (0), so a
  // "continue" after the finish rides the level the finish moved on to and a retry the same one again.
  static inline int level = 1;
  static inline int racers = 2;  // 1, 2, 4 or 6
  static inline int bike = 1;    // counted from 1, as the manager's scene default
  static inline bool autoplay = false;  // a bot rides the player's bike and presses the panels (--autoplay)
};

void BuildInGameScene(engine::Scene& scene);

}  // namespace game
