#pragma once
// A third player that keeps one looping clip, with pause, resume and mute.
#include <memory>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/audio/AudioClip.hpp"
#include "platform/engine/audio/AudioSource.hpp"

namespace game {

class LoopSoundManager : public engine::Behaviour {
 public:
  static inline engine::Ref<LoopSoundManager> _instance;
  static LoopSoundManager* Instance();

  bool isPauseCalled = false;

  void Awake() override;
  void Playclip(std::shared_ptr<engine::AudioClip> clip);
  void Pause();
  void Resume();
  void Stop();
  bool IsMute() const { return source_ && source_->mute; }
  void SetIsMute(bool mute);
  void SetVolume(float percent);

 private:
  engine::Ref<engine::AudioSource> source_;
};

}  // namespace game
