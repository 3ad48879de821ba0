#pragma once
// The lucky wheel: twelve slices, each drawn with the weight of its chance. A spin turns at full speed for
// all but the last two rounds, then slows evenly onto the middle of the drawn slice, ticking the pointer
// once per slice, and pays that slice's prize.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/audio/AudioClip.hpp"
#include "platform/engine/audio/AudioSource.hpp"
#include "platform/engine/render/Sprite.hpp"
#include "platform/services/localization/LocalizeStringEvent.hpp"

namespace game {

class SpinWheelManager : public engine::Behaviour {
 public:
  struct SpinItem {
    std::string text;
    engine::Sprite icon;
    int chance = 1;
    engine::Color color = engine::Color::white();
  };

  static constexpr int kSlices = 12;
  // The prize of each slice, in slice order; slice 1 is the empty one.
  static constexpr std::array<int, kSlices> kCoins{1000, 0, 7500, 250, 10000, 200, 2500, 100, 5000, 50, 25000, 500};
  static constexpr int kEmptySlice = 1;
  static const std::array<std::string, kSlices> kResultText;
  static constexpr int kDrawRange = 1000;
  static constexpr float kPointerBend = 45.0f;  // degrees

  static inline engine::Ref<SpinWheelManager> _instance;
  static SpinWheelManager* instance() { return _instance.get(); }

  std::vector<SpinItem> items;
  engine::Ref<engine::GameObject> wheel;
  engine::Ref<engine::GameObject> handle;
  engine::Ref<engine::GameObject> startButton;
  engine::Ref<engine::GameObject> happyParticle;
  engine::Ref<engine::AudioSource> beepAudio;
  engine::Ref<engine::AudioSource> winAudio;
  bool reverseWheelRotation = false;
  bool reverseHandleRotation = false;
  float spinSpeed = 400.0f;  // degrees per second
  float minSpinSpeed = 40.0f;
  int spinRounds = 7;

  bool isSpinning = false;
  bool isSpinningFianl = false;
  float itemDegree = 0;
  int mSpinCount = 0;
  float rotationSpin = 0;
  bool tickSFXPlayed = false;
  float finalRotation = 0;
  float mFinalSpinSpeed = 0;
  bool sorry = false;
  int selectedItem = 0;

  SpinWheelManager();
  ~SpinWheelManager() override;

  void OnEnable() override;
  void Start() override;
  void Update() override;

  virtual void OnSpinButtonClick();
  bool IsWheelSpinning() const;
  void Spin();
  virtual void OnFinishedSpin();
  void showresult();

  // The slice a draw r (0 <= r < 1000) picks by the slices' chances; -1 when no slice has a chance.
  static int PickSlice(const std::vector<SpinItem>& slices, int r);
  // The pointer's angle for a wheel angle; `tick` tells whether it is in the first quarter of a slice,
  // where the peg pushes it and it ticks.
  float PointerAngle(float wheelAngle, bool& tick) const;

 private:
  void Turn(float deltaTime);
  void MovePointer();

  engine::Ref<engine::LocalizeStringEvent> resultFollower_;  // the result panel's caption
};

}  // namespace game
