#include "ui/FPSHUD.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace game {

void FPSHUD::Start() {
  label_ = gameObject()->GetComponent<engine::Text>();
  if (!label_) {
    engine::Log::Warning("FPSHUD needs a Text component on its object");
    SetEnabled(false);
    return;
  }
  timeleft = updateInterval;
}

void FPSHUD::Update() {
  // Real frame time: the rate then reads as scaled by the time scale (30 at half speed), and a paused
  // game (time scale 0) shows 0 instead of dividing nothing by nothing.
  const float frameTime = engine::Time::unscaledDeltaTime;
  if (frameTime <= 0) return;  // a frame of no length has no rate
  timeleft -= frameTime;
  accum += std::max(0.0f, engine::Time::timeScale) / frameTime;
  ++frames;
  if (timeleft > 0) return;
  engine::Text* label = label_.get();
  if (!label) return;
  // Whole numbers, halves away from zero.
  const float shown = std::round(accum / static_cast<float>(frames));
  label->text = fmt::format("{:.0f} FPS", shown);
  // The colour follows the number shown: float frame times make a steady 30 measure 29.99999, which must
  // not read "30 FPS" in red. Below the threshold the counters keep running, so the label shows the
  // average since the last good update.
  if (shown < kSlowFps) {
    label->color = engine::Color::red();
    return;
  }
  label->color = engine::Color::black();
  accum = 0;
  frames = 0;
  timeleft = updateInterval;
}

}  // namespace game
