/*
 * Plays one clip at a time on the object's own audio source and keeps a busy flag by which a free
 * player can be told from a busy one. Play raises the flag and starts a timed routine that lowers
 * it; Stop cancels that routine and lowers it at once. Volume and mute notices arrive through
 * listeners held from Awake to OnDestroy.
 */
#include "menu/PlaySound.hpp"

#include "menu/SoundManager.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

void PlaySound::Awake() {
  auto* source = gameObject()->GetComponent<engine::AudioSource>();
  if (!source) {
    source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
  }
  source_ = source;
  volumeListener_ = SoundManager::SetVolumeEvent.AddListener([this](float volume) {
    if (source_) source_->volume = volume;
  });
  muteListener_ = SoundManager::MuteEvent.AddListener([this](bool mute) {
    if (source_) source_->mute = mute;
  });
}

void PlaySound::OnDestroy() {
  SoundManager::SetVolumeEvent.RemoveListener(volumeListener_);
  SoundManager::MuteEvent.RemoveListener(muteListener_);
}

void PlaySound::Play(std::shared_ptr<engine::AudioClip> clip, float volume) {
  if (!source_ || !clip) return;
  // Read before the move below, which leaves clip empty.
  float length = clip->length();
  source_->Stop();
  source_->loop = false;
  source_->clip = std::move(clip);
  source_->volume = volume;
  source_->Play();
  isPlayingClip = true;
  // A routine left from an earlier clip would clear the flag while this one still plays.
  StopRoutine(freeing_);
  freeing_ = StartRoutine(FreeAfter(length));
}

void PlaySound::Stop() {
  StopRoutine(freeing_);
  if (source_) source_->Stop();
  isPlayingClip = false;
}

engine::Routine PlaySound::FreeAfter(float seconds) {
  // Sound plays in real time, so the source is free again after the clip's real length.
  co_await engine::WaitRealtime(seconds);
  isPlayingClip = false;
}

}  // namespace game
