#pragma once
// The route bar of the race screen: one marker per racer slides from the bar's start mark to its finish mark
// as the racer's straight distance to the finish shrinks. Set up 0.2 s after start, when the riders exist.
#include <vector>

#include "platform/engine/Behaviour.hpp"

namespace game {

class RouteMap : public engine::Behaviour {
 public:
  static constexpr float kInitDelay = 0.2f;

  RouteMap();

  engine::Ref<engine::GameObject> Bar_Start, Bar_Finish;  // the bar's end marks
  engine::Ref<engine::GameObject> Bar_Player_Car;         // the player's marker
  std::vector<engine::Ref<engine::GameObject>> Bar_AI_car_1;  // computer riders' markers, in rider order
  engine::Ref<engine::GameObject> GameFinish;                 // what the distances are measured to
  float Player_TotalDis = 0;  // distances that fill the whole bar
  float Aicar_1_TotalDis = 0;

  void Start() override;
  void Update() override;

  void init();

 private:
  bool Measured() const { return Player_TotalDis > 0 && Aicar_1_TotalDis > 0; }
  bool retried_ = false;
};

}  // namespace game
