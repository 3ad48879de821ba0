#pragma once
// Drives one motorbike of the race, the player's or a computer rider's: a chassis body on two sprung wheels.
// Every physics step it probes the ground under both wheels, pushes the chassis along its own axis with the
// throttle, turns it for leaning, caps the speed, spins the rear wheel in the air, keeps the fork and the
// swing arm on the wheels, shows the dirt spray on the ground and, for the player, the stunt button after a
// while in the air. The player's bike reads the fingers on the control overlay (and the keys and gamepad);
// a computer bike runs the riding rules plugged into aiPhysicsStep.
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/physics/RaycastHit2D.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/ui/Text.hpp"
#include "race/BikeEnums.hpp"
#include "race/KeyboardControls.hpp"

namespace game {

class StuntController;

class BikeController : public engine::Behaviour {
 public:
  // The overlay asset the player's bike creates, and the names of its control shapes.
  static constexpr const char* kControlsAsset = "UICamera(Controls)";
  static constexpr const char* kForwardInput = "ForwardInput";
  static constexpr const char* kBackwardInput = "BackwardInput";
  static constexpr const char* kLeftLean = "LeftLean";
  static constexpr const char* kRightLean = "RightLean";

  // Drive band and cap, m/s along x.
  static constexpr float kMaxPushSpeed = 18.0f;
  static constexpr float kMinPushSpeed = -15.0f;
  static constexpr int kStuntButtonSteps = 15;
  static constexpr int kBoostIterations = 200;

  static inline engine::Ref<BikeController> instance;  // the bike that started last

  BikeController();

  bool stopRace = true;          // the last control touched was the brake
  bool enableControlls = false;  // racing; cleared at the finish
  controlType controltype = controlType::PLAYER;
  int speed = 700;  // drive force factor
  engine::Ref<engine::Rigidbody2D> body;
  engine::Ref<engine::Rigidbody2D> frontwheel, backwheel;
  engine::Ref<engine::GameObject> FSuspension;
  engine::Ref<engine::GameObject> BWheelRod;
  engine::Ref<engine::GameObject> COM;
  engine::Ref<engine::Camera> UICamera;
  float _horizontal = 0;  // lean, -2..2, positive leans forward
  float _vertical = 0;    // throttle, -2..3
  engine::Vector2 BikeDirection;
  float angvel = 0;  // degrees per second
  float wheelradius = 0;
  engine::RaycastHit2D rayHit_front, rayHit_back;
  engine::Ref<engine::GameObject> dirtParticleEffect;
  engine::Ref<engine::GameObject> bikeBody;
  bool needCharAnimation = false;
  engine::Ref<engine::Text> Speed_txt;
  float BoostSpeed = 700;
  engine::Ref<StuntController> stuntController;
  bool reachedFinish = false;
  bool idleOneTime = false, stuntonetime = false;
  bool isFreez = false;
  int stuntBtnCount = 0;
  bool Isbooster = false;
  engine::Ref<engine::GameObject> hit;  // what the last finger's ray met on the overlay

  // The computer rider's part of the physics step (its throttle and balance rules); nothing until set.
  std::function<void(BikeController&)> aiPhysicsStep;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDisable() override;

  // The drive push along the bike (a force, despite the name); only inside the drive band.
  void ApplyTorqueBike(int force);
  void SetBoosterForce();
  void IdleOneTime();
  void StuntOneTime();
  void PerFormAiStunts();

  // Where the player's bike is, for the run report's "player" section: position, speed, inputs and the
  // straight distance to the level's finish point. Null without a player's bike.
  static nlohmann::json PlayerReport();

  // The overlay this bike created (player only).
  engine::GameObject* controlsOverlay() const { return controlsOverlay_.get(); }

 protected:
  virtual void AiPhysicsStep();
  // Step 9 of the physics step: the fingers (and keys) on the controls.
  void InputStep();
  void ApplyControl(std::string_view control);

 private:
  engine::Routine FreezBike(float delay);
  engine::Routine BoostRoutine();
  void SetUpright();
  void ShowStuntButton(bool shown);
  void UpdateVisuals();
  // Keys and gamepad press and release the overlay's shapes as a finger would, for their feedback and sound.
  void ForwardKeyPresses();
  // False when the shape is missing, hidden, or (pressing) covered by something a finger would meet first.
  bool PressShape(const char* control, bool down);
  void KeyboardShortcuts();

  engine::Ref<engine::GameObject> controlsOverlay_;
  HeldControls keysHeld_;
  HeldControls keysPressed_;  // the shapes the keys pressed, to be released by them
  bool pendingBoost_ = false;
  int boostSeenFrame_ = -1;
};

}  // namespace game
