#pragma once
// Gives the page it sits on the small banner exactly while the page is shown.
#include "platform/engine/Behaviour.hpp"

namespace game {

class EnableBanner : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
