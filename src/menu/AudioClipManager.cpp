/*
 * Plays clips from the Sounds list by index, sending index 0 to BGSoundManager, which loops it,
 * and other playable indexes to SoundManager. Delayed work runs as routines started on this
 * component, and PlaywithDelay looks its clip up only once the wait is over.
 */
#include "menu/AudioClipManager.hpp"

#include "menu/BGSoundManager.hpp"
#include "menu/SettingsHCT.hpp"
#include "menu/SoundManager.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

AudioClipManager* AudioClipManager::Instance() {
  if (_instance) return _instance.get();
  _instance = engine::GameObject::FindObjectOfType<AudioClipManager>();
  return _instance.get();
}

void AudioClipManager::Awake() { SettingsHCT::ApplySavedVolumes(); }

bool AudioClipManager::canPlay(int index) const {
  // The sign test comes first: cast to an unsigned index, -1 would become a huge position. A null
  // slot counts as unplayable, so Play returns silently for it.
  return index >= 0 && index < static_cast<int>(Sounds.size()) && Sounds[static_cast<std::size_t>(index)] != nullptr;
}

void AudioClipManager::Play(int soundIndex) {
  if (!canPlay(soundIndex)) return;
  auto& clip = Sounds[static_cast<std::size_t>(soundIndex)];
  if (soundIndex == 0)
    BGSoundManager::Instance()->PlayAudioClip(clip);
  else
    SoundManager::Instance()->PlayAudioClip(clip, 1.0f);
}

void AudioClipManager::PlaywithDelay(int soundIndex) { StartRoutine(PlaywithDelayRoutine(soundIndex)); }

engine::Routine AudioClipManager::PlaywithDelayRoutine(int soundIndex) {
  co_await engine::NextFrame();
  if (canPlay(soundIndex)) SoundManager::Instance()->PlayAudioClip(Sounds[static_cast<std::size_t>(soundIndex)], 0.5f);
}

void AudioClipManager::BGvolumeChanger(float waitTime) { StartRoutine(BGvolumeChangerRoutine(waitTime)); }

engine::Routine AudioClipManager::BGvolumeChangerRoutine(float waitTime) {
  co_await engine::Wait(waitTime);
  // On BGSoundManager's percent scale, 100 becomes a source volume of 1.0.
  BGSoundManager::Instance()->SetVolume(100);
}

}  // namespace game
