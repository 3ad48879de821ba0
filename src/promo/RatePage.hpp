#pragma once
// The rating pop-up as other pages reach it: through its instance, which exists only once the promotion pages
// are in the scene. Callers check the instance first.
#include "platform/engine/Behaviour.hpp"

namespace game {

class RatePage : public engine::Behaviour {
 public:
  static inline engine::Ref<RatePage> instance;

  virtual void Open() = 0;
};

}  // namespace game
