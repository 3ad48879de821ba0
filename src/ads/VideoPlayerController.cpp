/*
 * Sets the video's playback speed from the time scale each frame, on the assigned player or else
 * the one Start finds on the same object.
 */
#include "ads/VideoPlayerController.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"

namespace game {

void VideoPlayerController::Start() {
  if (!videoPlayer) videoPlayer = gameObject()->GetComponent<engine::VideoPlayer>();
}

void VideoPlayerController::Update() {
  if (!videoPlayer) return;
  if (engine::Time::timeScale != 0)
    videoPlayer->playbackSpeed = 1;
  else if (!videoPlayer->isPlaying())
    videoPlayer->playbackSpeed = 0;
}

}  // namespace game
