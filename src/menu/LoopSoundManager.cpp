/*
 * Keeps one looping clip on a source that Awake finds or adds, and tracks in isPauseCalled whether
 * a pause is waiting to be resumed. Pause sets the flag; Playclip, Resume and Stop clear it.
 */
#include "menu/LoopSoundManager.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"

namespace game {

LoopSoundManager* LoopSoundManager::Instance() {
  if (_instance) return _instance.get();
  if (auto* found = engine::GameObject::FindObjectOfType<LoopSoundManager>()) return (_instance = found).get();
  return engine::CreateGameObject("LoopSoundManager").AddComponent<LoopSoundManager>();
}

void LoopSoundManager::Awake() {
  _instance = this;
  auto* source = gameObject()->GetComponent<engine::AudioSource>();
  if (!source) {
    source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
  }
  source->loop = true;
  source_ = source;
}

void LoopSoundManager::Playclip(std::shared_ptr<engine::AudioClip> clip) {
  if (!source_) return;
  source_->Stop();
  source_->clip = std::move(clip);
  source_->loop = true;
  source_->Play();
  // A new clip cancels an earlier pause, so a late Resume does not touch it.
  isPauseCalled = false;
}

void LoopSoundManager::Pause() {
  if (!source_) return;
  source_->Pause();
  isPauseCalled = true;
}

void LoopSoundManager::Resume() {
  // Resume acts only after Pause. After Pause, Stop, Resume the flag is already false and the
  // source stays stopped.
  if (!source_ || !isPauseCalled) return;
  source_->UnPause();
  isPauseCalled = false;
}

void LoopSoundManager::Stop() {
  if (source_) source_->Stop();
  isPauseCalled = false;
}

void LoopSoundManager::SetIsMute(bool mute) {
  if (source_) source_->mute = mute;
}

void LoopSoundManager::SetVolume(float percent) {
  if (source_) source_->volume = percent * 0.01f;
}

}  // namespace game
