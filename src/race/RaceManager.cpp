#include "race/RaceManager.hpp"

#include "platform/engine/GameObject.hpp"
#include "race/BikeController.hpp"

namespace game {

void RaceManager::Awake() { _instance = this; }

void RaceManager::StartRace() {
  engine::GameObject::ForEachObject([](engine::GameObject& object) {
    for (BikeController* bike : object.GetComponents<BikeController>())
      if (bike->enabled()) bike->enableControlls = true;
    return true;
  });
  isRaceStarted = true;
}

}  // namespace game
