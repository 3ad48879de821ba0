#pragma once
// The more-games panel as the policy reaches it: through its instance, once the panel is in the scene.
// Callers check the instance first.
#include "platform/engine/Behaviour.hpp"

namespace game {

class LCMoreGames : public engine::Behaviour {
 public:
  static inline engine::Ref<LCMoreGames> instance;
  // The entries have been given their pictures.
  bool IsCreatedMGList = false;

  virtual void Open() = 0;
  virtual void Close() = 0;
  // Called by the promotion reader once every more-games icon has had its turn.
  virtual void CreateMGList(int count) = 0;
};

}  // namespace game
