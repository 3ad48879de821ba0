/*
 * Advances the clip position by unscaled frame time and wraps or stops at the end.
 */
#include "platform/engine/video/VideoPlayer.hpp"

#include <cmath>

#include "platform/engine/Time.hpp"

namespace engine {

void VideoPlayer::Awake() {
  if (playOnAwake) Play();
}

void VideoPlayer::Update() {
  if (!playing_) return;
  time += static_cast<double>(Time::unscaledDeltaTime) * playbackSpeed;
  if (length <= 0 || time < length) return;
  if (isLooping) {
    // Keeps the overshoot: 10.3 in a 10-second clip becomes 0.3.
    time = std::fmod(time, static_cast<double>(length));
  } else {
    time = length;
    playing_ = false;
  }
}

}  // namespace engine
