/*
 * Drives a single music source that Awake finds or adds on its own object and stores in source_.
 * The playback methods act on that reference and do nothing while it is empty, so Awake has to
 * come before any of them.
 */
#include "menu/BGSoundManager.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"

namespace game {

BGSoundManager* BGSoundManager::Instance() {
  if (_instance) return _instance.get();
  if (auto* found = engine::GameObject::FindObjectOfType<BGSoundManager>()) return (_instance = found).get();
  auto& object = engine::CreateGameObject("BGSoundManager");
  // _instance is not assigned here; the new component's Awake does that.
  return object.AddComponent<BGSoundManager>();
}

void BGSoundManager::Awake() {
  _instance = this;
  auto* source = gameObject()->GetComponent<engine::AudioSource>();
  if (!source) {
    source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
  }
  source->channel = engine::AudioChannel::Music;
  source_ = source;
  SetVolume(100);
  // Only an object without a parent is kept across scene loads.
  if (!gameObject()->parentObject()) engine::DontDestroyOnLoad(*gameObject());
}

void BGSoundManager::PlayAudioClip(std::shared_ptr<engine::AudioClip> clip) {
  if (!source_) return;
  source_->Stop();
  source_->clip = std::move(clip);
  source_->loop = true;
  source_->Play();
}

void BGSoundManager::StopPlaying() {
  if (source_ && source_->isPlaying()) source_->Stop();
}

void BGSoundManager::SetVolume(float percent) {
  // Percent to fraction, without clamping: 50 gives 0.5 and 150 would give 1.5.
  if (source_) source_->volume = percent * 0.01f;
}

bool BGSoundManager::IsMute() const { return source_ && source_->mute; }

void BGSoundManager::SetIsMute(bool mute) {
  if (source_) source_->mute = mute;
}

void BGSoundManager::PauseSound() {
  if (source_) source_->Pause();
}

void BGSoundManager::ResumeSound() {
  if (source_) source_->UnPause();
}

}  // namespace game
