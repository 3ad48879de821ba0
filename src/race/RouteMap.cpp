/*
 * Moves the markers of the route bar according to how much of its starting distance each bike has
 * covered. Start schedules init, which switches the computer markers on, finds the finish and
 * measures the full distances. Update then places the markers on every frame once the race has
 * started. It depends on those totals, and runs init once more if they are still zero.
 */
#include "race/RouteMap.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "race/BikeController.hpp"
#include "race/GameManager.hpp"
#include "race/RaceManager.hpp"

namespace game {

namespace {

float DistanceTo(const engine::GameObject& from, const engine::GameObject& to) {
  return engine::Vector3::Distance(from.transform().position(), to.transform().position());
}

void SetWorldX(engine::GameObject& marker, float x) {
  engine::Vector3 p = marker.transform().position();
  p.x = x;
  marker.transform().SetPosition(p);
}

}  // namespace

RouteMap::RouteMap() {
  // The name has to match the one Start passes to Invoke.
  RegisterInvokable("init", [this] { init(); });
}

void RouteMap::Start() { Invoke("init", kInitDelay); }

// Can run twice. A player marker and finish that are already set are kept, and the distances are
// measured again from where the bikes stand now.
void RouteMap::init() {
  RaceManager* race = RaceManager::_instance.get();
  if (!race) {
    engine::Log::Error("RaceManager or currentAiBikes is NULL!");
    return;
  }
  std::size_t n = race->currentAiBikes.size();
  if (Bar_AI_car_1.size() < n) {
    engine::Log::Warning("Bar_AI_car_1 list is NULL or smaller than AI bike count!");
    // Riders beyond the last marker go without one, which keeps the loop below inside the list.
    n = Bar_AI_car_1.size();
  }
  for (std::size_t i = 0; i < n; ++i)
    if (Bar_AI_car_1[i]) Bar_AI_car_1[i]->SetActive(true);

  if (!Bar_Player_Car) {
    Bar_Player_Car = engine::GameObject::Find("Player_Car_Map");
    if (!Bar_Player_Car) engine::Log::Warning("Player_Car_Map not found in scene!");
  }
  if (!GameFinish) {
    GameFinish = engine::GameObject::Find("FinishCollider");
    if (!GameFinish) engine::Log::Warning("FinishCollider not found!");
  }
  // Leaving here keeps both totals as they were, zero on the first run, so Update knows that
  // measuring is still to be done.
  if (!GameFinish) return;

  // The last rider's distance serves every computer marker: they all start side by side.
  for (auto& bike : race->currentAiBikes)
    if (bike) Aicar_1_TotalDis = DistanceTo(*bike->gameObject(), *GameFinish);
  GameManager* gm = GameManager::_instance.get();
  if (gm && gm->currentPlayerBike)
    Player_TotalDis = DistanceTo(*gm->currentPlayerBike, *GameFinish);
  else
    engine::Log::Warning("Player bike or GameManager is NULL!");
}

void RouteMap::Update() {
  RaceManager* race = RaceManager::_instance.get();
  GameManager* gm = GameManager::_instance.get();
  if (!race || !race->isRaceStarted) return;
  // A level chosen late (the snow offer waits for the player) had no riders or finish 0.2 s after start.
  if (!Measured() && !retried_) {
    // Set before the call, so a second failure is not repeated, with its warnings, on every frame.
    retried_ = true;
    init();
  }
  // Measured is asked again because init may just have filled the totals; it also keeps a zero
  // total out of the division below.
  if (!GameFinish || race->allRacers.empty() || !gm || !gm->currentPlayerBike || !Measured()) return;
  if (!Bar_Start || !Bar_Finish) return;

  const float sx = Bar_Start->transform().position().x;
  const float fx = Bar_Finish->transform().position().x;
  // With the start mark at x 100, the finish mark at 500 and a total of 200, a bike 50 from the
  // finish gives 100 + 400 * (1 - 0.25) = 400. The result is not clamped: a bike farther off than
  // its total lands before the start mark.
  auto place = [&](engine::GameObject& marker, const engine::GameObject& bike, float total) {
    SetWorldX(marker, sx + (fx - sx) * (1 - DistanceTo(bike, *GameFinish) / total));
  };
  for (std::size_t i = 0; i < race->currentAiBikes.size() && i < Bar_AI_car_1.size(); ++i)
    if (BikeController* bike = race->currentAiBikes[i].get(); bike && Bar_AI_car_1[i])
      place(*Bar_AI_car_1[i], *bike->gameObject(), Aicar_1_TotalDis);
  if (Bar_Player_Car) place(*Bar_Player_Car, *gm->currentPlayerBike, Player_TotalDis);
}

}  // namespace game
