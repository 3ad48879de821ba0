#pragma once
// The race tracker of the race scene, reached through its instance (checked before use). It starts the race
// (every bike's controls on at once), keeps the list of racers and, twice a second, ranks them by their
// straight distance to the finish into the ranking rows.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/render/Sprite.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class BikeController;
class BikerDetails;
class RankManager;

class RaceManager : public engine::Behaviour {
 public:
  static inline engine::Ref<RaceManager> _instance;

  RaceManager();

  std::vector<engine::Sprite> aiIcons;  // element i for computer rider i, element 9 for the player
  std::vector<std::string> aiPlayerNames{"ruru", "deriv", "vurover", "john", "vizovevev"};
  std::vector<engine::Ref<BikeController>> currentAiBikes;  // in creation order
  std::vector<std::string> rank;                            // names of those who crossed, in order
  std::vector<float> racersTimeOfComplete;                  // their race times, same order
  bool isRaceStarted = false;  // stays set after the finish
  bool isRaceEnd = false;      // some racer has crossed the finish
  std::vector<engine::Ref<engine::Text>> distanceTxt;  // one per computer rider
  std::vector<engine::Ref<BikeController>> allRacers;   // the player's bike first
  engine::Ref<engine::GameObject> slotsParent;          // the ranking rows' panel
  engine::Ref<BikerDetails> myPlayer;
  std::vector<engine::Ref<BikerDetails>> racer;  // every racer record found at the start

  void Awake() override;
  // Enables the controls of every active bike, marks the race as started and starts the live standings.
  virtual void StartRace();
  // Called once by the rider creation: the computer bikes, then the player's bike at the front.
  void InsertAllRacersInList();
  void CheckRankingUpdate();
  void TweenOutSLotParent();

 private:
  void HighlightPlayerRow(RankManager& ranks);
};

}  // namespace game
