#pragma once
// The finish line: a trigger area that records every racer crossing it, in order and with its time, and
// stops that bike. When the player's bike crosses, the camera swings to the finish view, the win music plays
// and 2.2 s later either a free bike is offered for a rewarded ad (levels 1 to 9, while that level's bike is
// not owned) or the level-complete page opens. Reached through its instance, checked before use.
#include <vector>

#include "platform/engine/Behaviour.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class LevelCompleteTrigger : public engine::Behaviour {
 public:
  static inline engine::Ref<LevelCompleteTrigger> _instance;

  // Levels above this one never offer a bike.
  static constexpr int kLastOfferLevel = 9;
  // The reward number of level L's bike offer is kRewardIdBase + L.
  static constexpr int kRewardIdBase = 11;
  static constexpr float kRewardDelay = 2.2f;

  LevelCompleteTrigger();

  engine::Ref<engine::GameObject> finishCamPos;  // where the camera swings to
  engine::Ref<engine::GameObject> mainCam;       // the main camera, taken at start
  std::vector<engine::Ref<engine::GameObject>> particleEffs;  // celebration, shown when the player finishes
  int triggeredCount = 0;                                     // crossings so far
  int myRank = 0;                                             // the player's place, 1 = first

  void Awake() override;
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // Opens the level-complete page and moves the level selection on to the next level.
  virtual void ShowLevelComplete();
  void ShowBikeReward();
  void CamTween();
  void EnableParticleEffect();
};

}  // namespace game
