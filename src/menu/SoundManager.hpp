#pragma once
// The effects player: a pool of sources that grows only when every source is busy.
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/audio/AudioClip.hpp"
#include "platform/engine/ui/UiEvent.hpp"

namespace game {

class PlaySound;

class SoundManager : public engine::Behaviour {
 public:
  static inline engine::Ref<SoundManager> _instance;
  // Notices to every pooled source.
  static inline engine::UiEvent<float> SetVolumeEvent;
  static inline engine::UiEvent<bool> MuteEvent;

  // The cached player, else the one in the scene, else a new object "SoundManager" carrying one.
  static SoundManager* Instance();

  std::vector<std::shared_ptr<engine::AudioClip>> Clips;
  std::vector<engine::Ref<PlaySound>> AudioSources;

  void Awake() override;
  void OnDestroy() override;
  void PlayAudioClip(std::shared_ptr<engine::AudioClip> clip, float volume = 1.0f);
  void SetVolume(float percent);
  bool IsMute() const { return isMute_; }
  void SetIsMute(bool mute);

 private:
  static inline bool creatingInstance_ = false;
  bool isMute_ = false;
  std::size_t sceneListener_ = 0;
};

}  // namespace game
