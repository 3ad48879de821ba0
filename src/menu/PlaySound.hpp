#pragma once
// One pooled source of the effects player: plays a clip once and is busy until the clip has ended.
#include <memory>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/audio/AudioClip.hpp"
#include "platform/engine/audio/AudioSource.hpp"

namespace game {

class PlaySound : public engine::Behaviour {
 public:
  bool isPlayingClip = false;

  void Awake() override;
  void OnDestroy() override;
  void Play(std::shared_ptr<engine::AudioClip> clip, float volume);
  void Stop();
  engine::AudioSource* source() const { return source_.get(); }

 private:
  engine::Routine FreeAfter(float seconds);
  engine::Ref<engine::AudioSource> source_;
  engine::RoutineHandle freeing_;
  std::size_t volumeListener_ = 0;
  std::size_t muteListener_ = 0;
};

}  // namespace game
