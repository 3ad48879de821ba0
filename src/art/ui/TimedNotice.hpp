#pragma once
// A short notice that shows for a few seconds of real time each time it is raised, then hides itself;
// raised again while it shows, it stays its full time from the last raise.
#include "platform/engine/Behaviour.hpp"

namespace game {

class TimedNotice : public engine::Behaviour {
 public:
  float seconds = 3.0f;

  void Show();
  void Update() override;

 private:
  float left_ = 0;
};

}  // namespace game
