#pragma once
// The loading screen's life signs: the label cycles "Loading", "Loading.", "Loading..", "Loading..." and the
// spinner turns clockwise.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class LoadingDotsAnim : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> LoadingText;
  engine::Ref<engine::GameObject> rotator;
  float intervalTime = 0.2f;

  static constexpr float kSpinDegreesPerSecond = -500.0f;

  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine Cycle();
  void Show(const char* label);

  bool started_ = false;
  engine::RoutineHandle cycle_;
};

}  // namespace game
