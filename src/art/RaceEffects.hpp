#pragma once
// Particle looks of the race, as settings for the engine's ParticleSystem: the spray thrown up behind a
// spinning rear wheel (sand, soil or snow by theme), snowfall over the camera's view, fire for a blown-up
// bike, and the finish's confetti and fireworks. Each Configure call sets every field it relies on, so it
// can be applied to a fresh or a reused system.
#include <vector>

#include "art/LevelTheme.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/ParticleSystem.hpp"

namespace game {

class RaceEffects {
 public:
  // Put the system's object at the rear tyre's contact point, a child of the chassis (the bike faces +x);
  // the spray flies backwards and up and stays behind in the world.
  static void ConfigureDirtSpray(engine::ParticleSystem& system, LevelTheme theme);
  // Put the system's object on the camera, `viewHeight` / 2 above its centre; flakes fall through a view of
  // this size (and a margin ahead, so a moving camera never outruns the snow).
  static void ConfigureSnowfall(engine::ParticleSystem& system, float viewWidth, float viewHeight);
  static void ConfigureFire(engine::ParticleSystem& system);
  static void ConfigureSmoke(engine::ParticleSystem& system);
  static void ConfigureConfetti(engine::ParticleSystem& system);
  static void ConfigureFireworks(engine::ParticleSystem& system, int show);

  // The finish celebration: confetti over the finish point and three firework launchers around it, as
  // inactive children of `parent` (shown together when the player crosses the line).
  static std::vector<engine::GameObject*> AddFinishCelebration(engine::GameObject& parent, engine::Vector2 at,
                                                               int sortingOrder);
};

}  // namespace game
