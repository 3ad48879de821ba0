#pragma once
// The music player: one looping source on an object kept across scene loads.
#include <memory>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/audio/AudioClip.hpp"
#include "platform/engine/audio/AudioSource.hpp"

namespace game {

class BGSoundManager : public engine::Behaviour {
 public:
  static inline engine::Ref<BGSoundManager> _instance;
  // The cached player, else the one in the scene, else a new object "BGSoundManager" carrying one.
  static BGSoundManager* Instance();

  void Awake() override;
  void PlayAudioClip(std::shared_ptr<engine::AudioClip> clip);
  void StopPlaying();
  void SetVolume(float percent);
  bool IsMute() const;
  void SetIsMute(bool mute);
  void PauseSound();
  void ResumeSound();
  engine::AudioSource* source() const { return source_.get(); }

 private:
  engine::Ref<engine::AudioSource> source_;
};

}  // namespace game
