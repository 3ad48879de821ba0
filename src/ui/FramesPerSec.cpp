#include "ui/FramesPerSec.hpp"

#include <fmt/format.h>

#include <cmath>

#include "platform/engine/Time.hpp"

namespace game {

// Counting starts with the component; otherwise nothing would ever run it.
void FramesPerSec::Start() {
  started_ = true;
  counting_ = StartRoutine(Count());
}

void FramesPerSec::OnEnable() {
  // Deactivation ends routines; count again when shown again.
  if (!started_) return;
  StopRoutine(counting_);
  counting_ = StartRoutine(Count());
}

engine::Routine FramesPerSec::Count() {
  for (;;) {
    const int firstFrame = engine::Time::frameCount;
    const float since = engine::Time::realtimeSinceStartup;
    co_await engine::WaitRealtime(frequency);
    const float span = engine::Time::realtimeSinceStartup - since;
    if (span <= 0) continue;
    // Nearest whole number, halves to even.
    fps = static_cast<int>(std::nearbyint(static_cast<float>(engine::Time::frameCount - firstFrame) / span));
    if (engine::Text* text = fpsText.get()) text->text = fmt::format("FPS: {0}", fps);
  }
}

}  // namespace game
