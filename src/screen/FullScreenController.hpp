#pragma once
// On the very first run the full-screen mode is switched off and on again a second later, so the window
// settles into its full-screen size once; "EnableFullScreen" remembers that it was done. Its object (a scene
// root of its own) outlives the scene until the second step, which a quick start-up would otherwise skip.
#include <string_view>

#include "platform/engine/Behaviour.hpp"

namespace game {

class FullScreenController : public engine::Behaviour {
 public:
  static constexpr std::string_view kEnableFullScreen = "EnableFullScreen";

  FullScreenController();
  void Awake() override;

 private:
  bool kept_ = false;
};

}  // namespace game
