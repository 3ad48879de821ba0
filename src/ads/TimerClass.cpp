/*
 * The first instance stays and a later one destroys its own object, so an interval already set
 * survives.
 */
#include "ads/TimerClass.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"

namespace game {

void TimerClass::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(*gameObject());
}

}  // namespace game
