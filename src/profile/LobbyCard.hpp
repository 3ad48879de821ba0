#pragma once
// What the lobby's cards share. The "CONNECTING" dots: one more dot every `step` seconds (scaled time) until the owner
// connects, then "CONNECTED." in green at the end of that dot cycle and `onConnected`. The routine belongs to
// its owner, whose fields `connected` and `step` are.
#include <functional>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Object.hpp"
#include "platform/engine/Routine.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

inline constexpr float kSpinnerDegreesPerSecond = -500;
inline constexpr engine::Color kConnectedColor{0.0f, 118.0f / 255.0f, 11.0f / 255.0f, 225.0f / 255.0f};

engine::Routine ConnectingDots(engine::Ref<engine::Text> text, const bool& connected, const float& step,
                               std::function<void()> onConnected);

// Turns a card's spinner clockwise for one frame of scaled time.
void TurnSpinner(engine::GameObject& spinner);

}  // namespace game
