#pragma once
// Plays a random coin sound; one instance for the whole run.
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/audio/AudioClip.hpp"
#include "platform/engine/audio/AudioSource.hpp"

namespace game {

class soundManagernew : public engine::Behaviour {
 public:
  static inline engine::Ref<soundManagernew> instance;

  std::vector<std::shared_ptr<engine::AudioClip>> audioClips;
  engine::Ref<engine::AudioSource> audioSource;

  void Awake() override;
  void Start() override;
  void Coin_Collect();

 private:
  void playRandomSound();
};

}  // namespace game
