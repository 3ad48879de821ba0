#pragma once
// Drives one motorbike of the race, the player's or a computer rider's: a chassis body on two sprung wheels.
// Every physics step it probes the ground under both wheels, pushes the chassis along its own axis with the
// throttle, turns it for leaning, caps the speed, spins the rear wheel in the air, keeps the fork and the
// swing arm on the wheels, shows the dirt spray on the ground and, for the player, the stunt button after a
// while in the air. The player's bike reads the fingers on the control overlay (and the keys and gamepad);
// a computer bike runs its own throttle, stuck recovery and balance rules in the air.
#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/physics/RaycastHit2D.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/ui/Text.hpp"
#include "race/BikeEnums.hpp"
#include "race/KeyboardControls.hpp"

namespace game {

class SmoothFollow;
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

  // Computer rider.
  static constexpr float kAiRayLength = 40.0f;
  static constexpr float kAiStuntHeight = 10.0f;
  static constexpr float kAiStuckSeconds = 3.0f;
  static constexpr float kAiReverseSeconds = 0.3f;
  Difficulty difficulty = Difficulty::easy;
  engine::Ref<engine::GameObject> rayCastPivote;  // origin of the terrain probes
  bool isAiStrucked = false;
  float aiStruckedCount = 0;  // seconds stuck so far
  bool aiStunts = false;      // a stunt was started in this fall
  bool aiCrashed = false;     // skips the riding rules; nothing sets it

  // Blow-up and respawn (player). The copies that fly are made from the prefabs the scene gives.
  static constexpr float kBlastSeconds = 0.5f;
  static constexpr float kWreckSeconds = 2.0f;
  static constexpr float kNoticeSeconds = 2.0f;
  engine::Ref<engine::GameObject> bikeManChar;  // the rider model
  engine::Ref<engine::GameObject> dummyChar;    // the loose rider shown in the crash
  engine::Prefab fireEffect;
  engine::Prefab bikeBodyCopy, frontWheelCopy, backWheelCopy;
  engine::Vector3 bikeDestroyPos;
  engine::Ref<engine::GameObject> instantiatedBikeBody;
  engine::Ref<engine::GameObject> wheel1, wheel2;
  engine::Ref<engine::Rigidbody2D> wheel1rb2D, wheel2rb2D;
  engine::Ref<SmoothFollow> smoothfolow;
  bool blastEff = false;
  bool isDestroy = false;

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

  // The blow-up: the bike breaks into flying parts with fire, a notice shows, and 4.5 s of race time later it
  // stands upright where it blew up.
  void DestroyBike();
  void RemoveBlastEff();
  void EnableResettingImg();
  void ResetBike();
  void DestroyOnce();

  // Where the player's bike is, for the run report's "player" section: position, speed, inputs and the
  // straight distance to the level's finish point. Null without a player's bike.
  static nlohmann::json PlayerReport();

  // The overlay this bike created (player only).
  engine::GameObject* controlsOverlay() const { return controlsOverlay_.get(); }

 protected:
  virtual void AiPhysicsStep();
  // The physics step's read of the fingers (and keys) on the controls.
  void InputStep();
  void ApplyControl(std::string_view control);

 private:
  engine::Routine FreezBike(float delay);
  engine::Routine BoostRoutine();
  engine::Routine ReleaseStuck(float delay);
  // A terrain probe: other bikes, the bike's own parts and trigger areas do not count.
  static bool GroundBelow(engine::Vector2 origin, engine::Vector2 direction, float length);
  void SetWheelRenderers(bool shown);
  void SetUpright();
  void ShowStuntButton(bool shown);
  void UpdateVisuals();
  // Keys and gamepad press and release the overlay's shapes as a finger would, for their feedback and sound.
  void ForwardKeyPresses();
  // False when the shape is missing, hidden, or (pressing) covered by something a finger would meet first.
  bool PressShape(std::size_t pad, bool down);
  void KeyboardShortcuts();

  engine::Ref<engine::GameObject> controlsOverlay_;
  engine::RoutineHandle freeze_;
  std::array<engine::Ref<engine::GameObject>, 4> padShapes_;  // the overlay's shapes the keys press
  engine::Ref<engine::Rigidbody2D> wreckBody_;                // the flying body copy's
  HeldControls keysHeld_;
  HeldControls keysPressed_;  // the shapes the keys pressed, to be released by them
  bool pendingBoost_ = false;
  int boostSeenFrame_ = -1;
};

}  // namespace game
