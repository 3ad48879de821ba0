#include "race/RaceManager.hpp"

#include "platform/engine/GameObject.hpp"
#include "race/BikeController.hpp"
#include "race/BikerDetails.hpp"
#include "race/GameManager.hpp"

namespace game {

RaceManager::RaceManager() {
  RegisterInvokable("CheckRankingUpdate", [this] { CheckRankingUpdate(); });
}

void RaceManager::Awake() { _instance = this; }

void RaceManager::StartRace() {
  engine::GameObject::ForEachObject([](engine::GameObject& object) {
    for (BikeController* bike : object.GetComponents<BikeController>())
      if (bike->enabled()) bike->enableControlls = true;
    return true;
  });
  isRaceStarted = true;
}

void RaceManager::InsertAllRacersInList() {
  for (auto& bike : currentAiBikes) allRacers.push_back(bike);
  GameManager* gm = GameManager::_instance.get();
  BikeController* player = gm && gm->currentPlayerBike ? gm->currentPlayerBike->GetComponent<BikeController>() : nullptr;
  allRacers.insert(allRacers.begin(), engine::Ref<BikeController>(player));
  if (player) myPlayer = player->gameObject()->GetComponent<BikerDetails>();
}

void RaceManager::CheckRankingUpdate() {}

void RaceManager::TweenOutSLotParent() {}

}  // namespace game
