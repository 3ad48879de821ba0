#pragma once
// Holds an ad screen's video still while the game is paused, and lets it run again afterwards.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/video/VideoPlayer.hpp"

namespace game {

class VideoPlayerController : public engine::Behaviour {
 public:
  engine::Ref<engine::VideoPlayer> videoPlayer;

  void Start() override;
  void Update() override;
};

}  // namespace game
