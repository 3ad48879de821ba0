#pragma once
// The scene's numbered sound list: 0 menu music, 1 button click, 2 countdown beep, 3 race won, 4 race lost,
// 5 bike collision. Music goes to the music player, everything else to the effects player.
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/audio/AudioClip.hpp"

namespace game {

// clang-format off
enum class MenuSounds { BG = 0, Button = 1, Loading = 2, LoadingIn = 3, LoadingOut = 4, MenuIntro = 5, CharacterSound = 6, VSSound = 7 };
enum class InGameSounds { BG = 0, Button = 1, Shoot = 2, CarIdle = 3, Accelerate = 4, LevelComplete = 5, LevelFail = 6 };
// clang-format on

class AudioClipManager : public engine::Behaviour {
 public:
  static inline engine::Ref<AudioClipManager> _instance;
  static AudioClipManager* Instance();

  std::vector<std::shared_ptr<engine::AudioClip>> Sounds;

  // Applies the player's saved music and effects levels.
  void Awake() override;

  void Play(int soundIndex);
  void Play(MenuSounds sound) { Play(static_cast<int>(sound)); }
  void Play(InGameSounds sound) { Play(static_cast<int>(sound)); }
  bool canPlay(int index) const;
  void PlaywithDelay(int soundIndex);
  void BGvolumeChanger(float waitTime);

 private:
  engine::Routine PlaywithDelayRoutine(int soundIndex);
  engine::Routine BGvolumeChangerRoutine(float waitTime);
};

}  // namespace game
