/*
 * Plays effects through a pool of child players, handing each clip to the first one that is not
 * busy and adding a child when there is none. Volume and mute changes go out as events, to which
 * the players listen by themselves. A scene load stops the pooled players.
 */
#include "menu/SoundManager.hpp"

#include "menu/PlaySound.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/audio/AudioSource.hpp"

namespace game {

SoundManager* SoundManager::Instance() {
  if (_instance) return _instance.get();
  if (auto* found = engine::GameObject::FindObjectOfType<SoundManager>()) return (_instance = found).get();
  // Raised around AddComponent so that Awake, which also sets _instance, can tell this object from
  // one placed in the scene.
  creatingInstance_ = true;
  auto& object = engine::CreateGameObject("SoundManager");
  auto* made = object.AddComponent<SoundManager>();
  creatingInstance_ = false;
  return made;
}

void SoundManager::Awake() {
  AudioSources.clear();
  // A player placed in the race scene steps aside so the race finds or makes its own through Instance.
  // The one Instance makes must stay, or the race would have no effects at all.
  if (!creatingInstance_ && engine::SceneManager::GetActiveScene().name() == "InGame") {
    engine::Destroy(gameObject());
    return;
  }
  _instance = this;
  sceneListener_ = engine::SceneManager::AddSceneLoaded([this](engine::Scene&) {
    for (auto& s : AudioSources)
      if (s) s->Stop();
  });
}

void SoundManager::OnDestroy() {
  // The handle is still 0 when Awake gave up before subscribing.
  if (sceneListener_) engine::SceneManager::RemoveSceneLoaded(sceneListener_);
}

void SoundManager::PlayAudioClip(std::shared_ptr<engine::AudioClip> clip, float volume) {
  if (!clip) return;
  PlaySound* free = nullptr;
  for (auto& s : AudioSources)
    if (s && !s->isPlayingClip) {
      free = s.get();
      break;
    }
  if (!free) {
    engine::Log::Info("SoundManager: all {0} sources busy, creating a new one", AudioSources.size());
    auto& child = engine::CreateGameObject(fmt::format("Source{0}", AudioSources.size()), &transform());
    // Added before PlaySound, whose Awake then finds this source instead of making its own.
    auto* source = child.AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    // A new source has missed earlier mute notices, so it takes the current state here.
    source->mute = isMute_;
    source->volume = 1.0f;
    free = child.AddComponent<PlaySound>();
    AudioSources.emplace_back(free);
  }
  free->Play(std::move(clip), volume);
}

void SoundManager::SetVolume(float percent) { SetVolumeEvent.Invoke(percent * 0.01f); }

void SoundManager::SetIsMute(bool mute) {
  isMute_ = mute;
  MuteEvent.Invoke(mute);
}

}  // namespace game
