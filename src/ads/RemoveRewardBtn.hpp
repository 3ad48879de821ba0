#pragma once
// A reward button that is gone for good once its reward was taken: hidden when its key holds 1.
#include <string>

#include "platform/engine/Behaviour.hpp"

namespace game {

class RemoveRewardBtn : public engine::Behaviour {
 public:
  std::string stringName;

  void Awake() override;
};

}  // namespace game
