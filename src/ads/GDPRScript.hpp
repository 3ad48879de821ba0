#pragma once
// The consent step of the start-up scene: asks the consent SDK whether this user must see the privacy consent
// form and shows it while consent is still required. It holds nothing up: the scene's own timed hand-off goes
// on whatever happens here, and an error at any step is logged and ends the step for this start.
#include <memory>

#include "platform/engine/Behaviour.hpp"

namespace engine {
class ConsentForm;
}

namespace game {

class GDPRScript : public engine::Behaviour {
 public:
  std::shared_ptr<engine::ConsentForm> _consentForm;

  void Start() override;

 private:
  void LoadForm();
};

}  // namespace game
