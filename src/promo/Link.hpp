#pragma once
// Tells its owner when its object goes, so the owner can drop the object from a list it keeps.
#include <functional>

#include "platform/engine/Behaviour.hpp"

namespace engine {
class GameObject;
}

namespace game {

class Link : public engine::Behaviour {
 public:
  std::function<void(engine::GameObject&)> removeMeFromList;

  void OnDestroy() override;
};

}  // namespace game
