#pragma once
// A timed hand-off of a start-up scene: 5 s of real time after it starts, it opens the configured scene.
#include <string>

#include "platform/engine/Behaviour.hpp"

namespace game {

class StartGameWithGDPR : public engine::Behaviour {
 public:
  static constexpr float kWaitSeconds = 5;

  std::string nextSceneName;

  void Start() override;

 private:
  engine::Routine OpenNextScene();
};

}  // namespace game
