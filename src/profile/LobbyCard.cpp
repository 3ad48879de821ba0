/*
 * Runs the connecting text as a coroutine and moves a spinner's angle on by one frame per call.
 */
#include "profile/LobbyCard.hpp"

#include <cmath>

#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"

namespace game {

// `connected` and `step` are references read again as the routine goes on, so the fields behind
// them must outlive it.
engine::Routine ConnectingDots(engine::Ref<engine::Text> text, const bool& connected, const float& step,
                               std::function<void()> onConnected) {
  static constexpr const char* kDots[] = {"CONNECTING\n.", "CONNECTING\n..", "CONNECTING\n..."};
  while (!connected) {
    for (const char* dots : kDots) {
      co_await engine::Wait(step);
      if (text) text->text = dots;
    }
  }
  co_await engine::NextFrame();
  if (text) text->text = "CONNECTED.";
  if (onConnected) onConnected();
  if (text) text->color = kConnectedColor;
}

void TurnSpinner(engine::GameObject& spinner) {
  float& z = spinner.transform().localEulerAngles.z;
  // From -355, a 0.02-second frame adds -10, and fmod turns -365 into -5.
  z = std::fmod(z + kSpinnerDegreesPerSecond * engine::Time::deltaTime, 360.0f);
}

}  // namespace game
