/*
 * Latches the first rider contact in isCollided so later ones are ignored; only the computer
 * rider's path, through Recover, releases it.
 */
#include "race/BikeCollisionTest.hpp"

#include "menu/AudioClipManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "race/BikeController.hpp"

namespace game {

void BikeCollisionTest::OnCollisionEnter2D(const engine::Collision2D& /*collision*/) {
  if (isCollided) return;
  BikeController* bike = gameObject()->GetComponentInParent<BikeController>();
  if (!bike) return;
  if (bike->controltype == controlType::PLAYER) {
    if (!bike->reachedFinish)
      if (AudioClipManager* sounds = AudioClipManager::Instance()) sounds->Play(kCrashSound);
    isCollided = true;
    return;
  }
  aiCrashedPos = bike->transform().position();
  // Set before the wait, or a second contact in the same frame would start another Recover and
  // lift the bike 4 instead of 2.
  isCollided = true;
  StartRoutine(Recover(bike));
}

engine::Routine BikeCollisionTest::Recover(engine::Ref<BikeController> bike) {
  co_await engine::Wait(0);
  if (bike) {
    engine::Transform& t = bike->transform();
    engine::Vector3 at = t.position();
    at.y += kLift;
    t.SetPosition(at);
    t.SetEulerAngles({0, 0, 0});
  }
  // Outside the check, so the latch opens even if the bike is gone after the wait.
  isCollided = false;
}

}  // namespace game
