#include "race/CrashWatch.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "race/BikeController.hpp"
#include "race/LevelData.hpp"
#include "race/RaceManager.hpp"

namespace game {

void CrashWatch::FixedUpdate() {
  // The controller beside it is looked up once, and again only if it went away.
  if (!bike_) bike_ = gameObject()->GetComponent<BikeController>();
  BikeController* bike = bike_.get();
  RaceManager* race = RaceManager::_instance.get();
  if (!bike || !bike->body || !race || !race->isRaceStarted) return;
  if (bike->reachedFinish || !bike->enableControlls || bike->isDestroy || bike->blastEff) {
    upsideDownFor = 0;
    return;
  }
  const engine::Vector2 up = transform().up();
  const engine::Vector3 at = transform().position();
  if (bike->rayHit_back && bike->rayHit_front && up.y > 0.7f) {
    lastSafe_ = at;
    hasSafe_ = true;
  }

  // Fallen off the world.
  if (LevelData* level = LevelData::_instance.get()) {
    const float floor = level->transform().position().y + level->lowestGround - kFallDepth;
    if (at.y < floor) {
      engine::Log::Info("CrashWatch: the bike fell off the track");
      if (hasSafe_) {
        transform().SetPosition(lastSafe_);
        transform().SetEulerAngles({0, 0, 0});
        for (const auto& rb : {bike->body, bike->frontwheel, bike->backwheel})
          if (rb) rb->SetVelocity({0, 0});
      }
      BlowUp(*bike);
      return;
    }
  }

  // On its back.
  const bool still = bike->body->velocity().magnitude() < kStillSpeed;
  if (up.y < kUpsideDownUpY && still) {
    upsideDownFor += engine::Time::fixedDeltaTime;
    if (upsideDownFor >= kUpsideDownSeconds) {
      engine::Log::Info("CrashWatch: the bike lies on its back");
      BlowUp(*bike);
    }
  } else {
    upsideDownFor = 0;
  }
}

void CrashWatch::BlowUp(BikeController& bike) {
  upsideDownFor = 0;
  ++blowUps;
  bike.DestroyOnce();
  bike.DestroyBike();
  // Without the blow-up's effects in the scene the bike is simply put back on its wheels.
  if (!bike.blastEff) {
    bike.bikeDestroyPos = bike.transform().position();
    bike.ResetBike();
  }
}

}  // namespace game
