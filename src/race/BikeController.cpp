#include "race/BikeController.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/engine/Driver.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/input/Overlay.hpp"
#include "platform/engine/physics/BoxCollider2D.hpp"
#include "platform/engine/physics/CircleCollider2D.hpp"
#include "platform/engine/physics/Physics2D.hpp"
#include "platform/engine/physics/WheelJoint2D.hpp"
#include "platform/engine/render/Drawable.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "platform/engine/ui/PointerEventData.hpp"
#include "race/GameManager.hpp"
#include "race/LevelData.hpp"
#include "race/RaceManager.hpp"
#include "race/SmoothFollow.hpp"
#include "race/StuntController.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

GameObject* FindDescendant(GameObject& root, std::string_view name) {
  if (root.name == name) return &root;
  for (auto& child : root.children())
    if (GameObject* found = FindDescendant(*child, name)) return found;
  return nullptr;
}

struct Pad {
  const char* name;
  bool HeldControls::*held;
};
// The overlay's control shapes the keys press, in the order of BikeController::padShapes_.
constexpr std::array<Pad, 4> kPads{{{BikeController::kForwardInput, &HeldControls::forward},
                                    {BikeController::kBackwardInput, &HeldControls::backward},
                                    {BikeController::kLeftLean, &HeldControls::leftLean},
                                    {BikeController::kRightLean, &HeldControls::rightLean}}};

}  // namespace

BikeController::BikeController() {
  RegisterInvokable("PerFormAiStunts", [this] { PerFormAiStunts(); });
  RegisterInvokable("RemoveBlastEff", [this] { RemoveBlastEff(); });
  RegisterInvokable("EnableResettingImg", [this] { EnableResettingImg(); });
  RegisterInvokable("ResetBike", [this] { ResetBike(); });
}

// ---------------------------------------------------------------- start

void BikeController::Start() {
  if (dirtParticleEffect) dirtParticleEffect->SetActive(false);
  enableControlls = false;
  needCharAnimation = false;
  stuntController = gameObject()->GetComponent<StuntController>();

  if (controltype == controlType::PLAYER && !controlsOverlay_) {
    controlsOverlay_ = engine::Resources::InstantiatePrefab(kControlsAsset);
    if (controlsOverlay_) {
      UICamera = controlsOverlay_->GetComponentInChildren<engine::Camera>(true);
      for (std::size_t i = 0; i < kPads.size(); ++i) padShapes_[i] = FindDescendant(*controlsOverlay_, kPads[i].name);
    }
    engine::Driver::SetReportSection("player", &BikeController::PlayerReport);
  }

  instance = this;

  body = gameObject()->GetComponent<engine::Rigidbody2D>();
  if (body && COM) body->SetCenterOfMass({COM->transform().localPosition.x, COM->transform().localPosition.y});

  if (frontwheel)
    if (auto* tyre = frontwheel->gameObject()->GetComponent<engine::CircleCollider2D>()) wheelradius = tyre->radius();

  std::vector<engine::WheelJoint2D*> joints = gameObject()->GetComponents<engine::WheelJoint2D>();
  for (std::size_t i = 0; i < joints.size() && i < 2; ++i) {
    engine::JointSuspension2D suspension = joints[i]->suspension();
    suspension.angle = 90;
    joints[i]->SetSuspension(suspension);
  }
}

nlohmann::json BikeController::PlayerReport() {
  BikeController* bike = nullptr;
  if (GameManager* gm = GameManager::_instance.get(); gm && gm->currentPlayerBike)
    bike = gm->currentPlayerBike->GetComponent<BikeController>();
  if (!bike && instance && instance->controltype == controlType::PLAYER) bike = instance.get();
  if (!bike || !bike->body) return nullptr;
  const Vector2 at = bike->body->position();
  const Vector2 v = bike->body->velocity();
  nlohmann::json report = {{"name", bike->gameObject()->name},
                           {"x", at.x},
                           {"y", at.y},
                           {"speed", v.x},
                           {"velocity", {v.x, v.y}},
                           {"rotation", bike->transform().eulerAngles().z},
                           {"throttle", bike->_vertical},
                           {"lean", bike->_horizontal},
                           {"enableControlls", bike->enableControlls},
                           {"reachedFinish", bike->reachedFinish},
                           {"isFreez", bike->isFreez}};
  report["raceStarted"] = RaceManager::_instance ? RaceManager::_instance->isRaceStarted : false;
  report["finishDistance"] = nullptr;
  if (LevelData* level = LevelData::_instance.get(); level && level->finishPoint) {
    const Vector2 finish = level->finishPoint->transform().position();
    report["finishX"] = finish.x;
    report["finishDistance"] = Vector2::Distance(at, finish);
  }
  return report;
}

// ---------------------------------------------------------------- physics step

void BikeController::FixedUpdate() {
  // Nothing moves the bike before the start.
  RaceManager* race = RaceManager::_instance.get();
  if (!race || !race->isRaceStarted) {
    _horizontal = 0;
    _vertical = 0;
    pendingBoost_ = false;
    return;
  }
  // Past the finish line the bike coasts to a stop.
  if (!enableControlls) {
    // One freeze per finish; started again only if something stopped it (the object was switched off).
    if (!isFreez && !IsRunning(freeze_)) freeze_ = StartRoutine(FreezBike(0.6f));
    return;
  }
  if (!body || !frontwheel || !backwheel) return;

  // Ground probes, each from one to two probe lengths below its wheel along the bike's down axis.
  const Vector2 up = transform().up();
  const float r = wheelradius + 0.01f;
  rayHit_front = engine::Physics2D::Raycast(frontwheel->position() - up * r, -up, r);
  rayHit_back = engine::Physics2D::Raycast(backwheel->position() - up * r, -up, r);

  // The bike's heading, from the rear wheel to the front one.
  const Vector2 along = frontwheel->position() - backwheel->position();
  BikeDirection = along.magnitude() > 1e-5f ? along.normalized() : Vector2{};
  // The lean rate the left/right input asks for.
  angvel = _horizontal * -120.0f;

  // Rider pose: tipped far over he leans back, level he sits idle; a stunt keeps its own pose.
  StuntController* stunts = stuntController.get();
  if (!stunts || !stunts->isdoingStunt) {
    float z = std::fmod(transform().localEulerAngles.z, 360.0f);
    if (z < 0) z += 360.0f;
    if (z > 20.0f && z < 315.0f) {
      if (!stuntonetime) StuntOneTime();
    } else if (!idleOneTime) {
      IdleOneTime();
    }
  }

  // Boost key (the player's own; see KeyboardControls).
  if (controltype == controlType::PLAYER) {
    const bool down = pendingBoost_ || (KeyboardControls::BoostDown() && boostSeenFrame_ != engine::Time::frameCount);
    if (down) {
      boostSeenFrame_ = engine::Time::frameCount;
      pendingBoost_ = false;
      SetBoosterForce();
    }
  }

  // A computer rider drives itself.
  if (controltype == controlType::AI) {
    AiPhysicsStep();
    return;
  }

  // The player's fingers and keys.
  InputStep();

  // Drive and dirt on the ground; the stunt button after a while in the air.
  if (rayHit_back) {
    if (angvel >= 0) {
      ApplyTorqueBike(speed);
      if (dirtParticleEffect) dirtParticleEffect->SetActive(true);
      if (stuntController && stuntController->isdoingStunt) {
        engine::Time::timeScale = 1;  // landing ends the stunt's slow motion
        return;
      }
    }
    ShowStuntButton(false);
    stuntBtnCount = 0;
  } else {
    if (dirtParticleEffect) dirtParticleEffect->SetActive(false);
    if (++stuntBtnCount >= kStuntButtonSteps) {
      stuntBtnCount = 0;
      ShowStuntButton(true);
    }
  }

  // Leaning: backwards always; forwards only with the front wheel up or at a crawl.
  if (angvel != 0) {
    if (angvel > 0) {
      body->SetAngularVelocity(angvel);
    } else {
      if (!rayHit_front) body->SetAngularVelocity(angvel);
      if (rayHit_back) {
        ApplyTorqueBike(1500);
        if (body->velocity().x <= 0.2f) body->SetAngularVelocity(angvel);
        frontwheel->AddTorque(_vertical * -500.0f);
      } else if (body->velocity().x <= 0.2f) {
        body->SetAngularVelocity(angvel);
      }
    }
  }

  // The rear wheel spins with the throttle in the air.
  if (!rayHit_back) backwheel->AddTorque(_vertical * -100.0f);

  // The front suspension follows its wheel; the rear rod points at its wheel.
  UpdateVisuals();

  // The debug speed readout.
  if (Speed_txt) Speed_txt->text = fmt::format("Speed : {}", body->velocity().x);

  // Speed cap.
  if (const Vector2 v = body->velocity(); v.x >= kMaxPushSpeed) body->SetVelocity({kMaxPushSpeed, v.y});
}

// ---------------------------------------------------------------- computer rider

namespace {

struct AiRule {
  float throttleStep, throttleCap;
  float torqueAllHit, torqueSlantedAndDown, torqueDownOnly;
};

AiRule RuleOf(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::medium:
      return {0.07f, 1.06f, 700, 350, -350};
    case Difficulty::hard:
      return {0.08f, 1.07f, 750, 450, -450};
    case Difficulty::extrahard:
      return {0.32f, 1.9f, 850, 500, -500};
    case Difficulty::easy:
    default:
      return {0.06f, 1.0f, 500, 200, -200};
  }
}

constexpr int kNotBikes = ~(1 << 8);  // the bikes' layer

}  // namespace

bool BikeController::GroundBelow(Vector2 origin, Vector2 direction, float length) {
  const bool triggers = engine::Physics2D::queriesHitTriggers();
  engine::Physics2D::SetQueriesHitTriggers(false);
  const bool hitSomething = static_cast<bool>(engine::Physics2D::Raycast(origin, direction, length, kNotBikes));
  engine::Physics2D::SetQueriesHitTriggers(triggers);
  return hitSomething;
}

void BikeController::AiPhysicsStep() {
  if (aiCrashed) return;
  const AiRule rule = RuleOf(difficulty);

  // Stuck against something: back up for a moment, then try again.
  if (isAiStrucked) {
    aiStruckedCount += engine::Time::fixedDeltaTime;
    if (aiStruckedCount >= kAiStuckSeconds) {
      _vertical = std::min(_vertical - 0.1f, -1.0f);
      StartRoutine(ReleaseStuck(kAiReverseSeconds));
    }
  }
  // The throttle only ever climbs, up to the strength's cap.
  _vertical = std::min(_vertical + rule.throttleStep, rule.throttleCap);

  // On the ground: drive, and watch for being held up.
  if (rayHit_back) {
    ApplyTorqueBike(speed);
    isAiStrucked = body->velocity().x <= 1.0f;
    return;
  }

  // In the air: look ahead, below and ahead-below, and turn the bike to land on what is there.
  const Vector2 p = rayCastPivote ? Vector2(rayCastPivote->transform().position()) : body->position();
  const engine::Transform& marker = rayCastPivote ? rayCastPivote->transform() : transform();
  const Vector2 ahead = marker.right();
  const Vector2 down = -Vector2(marker.up());
  const Vector2 up = transform().up();
  const float c = std::cos(-120.0f * engine::kDeg2Rad), sn = std::sin(-120.0f * engine::kDeg2Rad);
  const Vector2 slanted{up.x * c - up.y * sn, up.x * sn + up.y * c};
  const bool a = GroundBelow(p, ahead, kAiRayLength);
  const bool b = GroundBelow(p, down, kAiRayLength);
  const bool slantedHit = GroundBelow(p, slanted, kAiRayLength);
  if (a && b && slantedHit) {
    body->AddTorque(rule.torqueAllHit);
  } else if (slantedHit && b) {
    body->AddTorque(rule.torqueSlantedAndDown);
  } else if (b) {
    body->AddTorque(rule.torqueDownOnly);
  } else {
    // Nothing below: turn towards upright.
    float z = std::fmod(body->rotation(), 360.0f);
    if (z > 180.0f) z -= 360.0f;
    if (z < -180.0f) z += 360.0f;
    body->SetRotation(z * (1.0f - std::clamp(engine::Time::fixedDeltaTime, 0.0f, 1.0f)));
  }

  // One stunt each time the ground is far below.
  if (GroundBelow(p, down, kAiStuntHeight)) {
    aiStunts = false;
  } else if (!aiStunts) {
    if (stuntController) stuntController->PerformRandomStunt();
    aiStunts = true;
  }
}

engine::Routine BikeController::ReleaseStuck(float delay) {
  co_await engine::Wait(delay);
  aiStruckedCount = 0;
  isAiStrucked = false;
}

void BikeController::UpdateVisuals() {
  if (FSuspension && frontwheel) {
    Vector3 p = FSuspension->transform().position();
    const Vector2 wheel = frontwheel->position();
    FSuspension->transform().SetPosition({wheel.x, wheel.y, p.z});
  }
  if (BWheelRod && backwheel) {
    engine::Transform& rod = BWheelRod->transform();
    const Vector2 rear = backwheel->position();
    const Vector3 at = rod.position();
    Vector3 euler = rod.eulerAngles();
    euler.z = std::atan2(rear.y - at.y, rear.x - at.x) * 57.29578f;
    rod.SetEulerAngles(euler);
  }
}

void BikeController::ShowStuntButton(bool shown) {
  GameManager* gm = GameManager::_instance.get();
  if (gm && gm->stuntBtn) gm->stuntBtn->SetActive(shown);
}

// ---------------------------------------------------------------- input

void BikeController::InputStep() {
  const auto& touches = engine::Input::touches();
  const HeldControls keys = KeyboardControls::Held();
  if (!touches.empty() || keys.any()) {
    // A finger anywhere, on a control or not, holds the throttle and the lean where they are.
    for (const engine::Touch& touch : touches) {
      GameObject* target = UICamera ? engine::Overlay::Raycast(*UICamera, touch.position) : nullptr;
      if (!target) continue;
      hit = target;
      ApplyControl(target->name);
    }
    if (keys.forward) ApplyControl(kForwardInput);
    if (keys.backward) ApplyControl(kBackwardInput);
    if (keys.leftLean) ApplyControl(kLeftLean);
    if (keys.rightLean) ApplyControl(kRightLean);
    return;
  }
  _vertical = stopRace ? 0.0f : std::max(_vertical - 0.5f, 0.01f);
  _horizontal = 0;
}

void BikeController::ApplyControl(std::string_view control) {
  if (control == kForwardInput) {
    stopRace = false;
    _vertical = std::min(_vertical + 1.2f, 3.0f);
  } else if (control == kBackwardInput) {
    stopRace = true;
    _vertical = std::max(_vertical - 0.5f, -2.0f);
  } else if (control == kLeftLean) {
    _horizontal = std::max(_horizontal - 0.1f, -2.0f);
  } else if (control == kRightLean) {
    _horizontal = std::min(_horizontal + 0.1f, 2.0f);
  }
}

void BikeController::Update() {
  if (blastEff) {
    // The parts fly apart, the body spinning.
    if (wheel1rb2D) wheel1rb2D->AddForce({10, -20});
    if (wheel2rb2D) wheel2rb2D->AddForce({10, 10});
    if (instantiatedBikeBody) {
      if (!wreckBody_ || wreckBody_->gameObject() != instantiatedBikeBody.get())
        wreckBody_ = instantiatedBikeBody->GetComponent<engine::Rigidbody2D>();
      if (wreckBody_) wreckBody_->AddForce({10, 1});
      engine::Transform& t = instantiatedBikeBody->transform();
      Vector3 euler = t.eulerAngles();
      euler.z += 350.0f * engine::Time::deltaTime;
      t.SetEulerAngles(euler);
    }
  }
  if (controltype != controlType::PLAYER) return;
  // A boost press in a frame without a physics step waits for the next step.
  if (KeyboardControls::BoostDown() && boostSeenFrame_ != engine::Time::frameCount) {
    RaceManager* race = RaceManager::_instance.get();
    if (race && race->isRaceStarted && enableControlls) pendingBoost_ = true;
  }
  ForwardKeyPresses();
  KeyboardShortcuts();
}

void BikeController::ForwardKeyPresses() {
  const HeldControls now = KeyboardControls::Held();
  if (now == keysHeld_) return;
  const HeldControls before = keysHeld_;
  keysHeld_ = now;
  for (std::size_t i = 0; i < kPads.size(); ++i) {
    const Pad& pad = kPads[i];
    if (now.*pad.held == before.*pad.held) continue;
    bool& pressed = keysPressed_.*pad.held;
    if (now.*pad.held) {
      pressed = PressShape(i, true);
    } else if (pressed) {
      PressShape(i, false);
      pressed = false;
    }
  }
}

bool BikeController::PressShape(std::size_t pad, bool down) {
  GameObject* shape = controlsOverlay_ ? padShapes_[pad].get() : nullptr;
  if (!shape || !shape->activeInHierarchy()) return false;
  engine::PointerEventData data;
  data.pointerId = -1;  // no finger: a key
  data.pointerPress = shape;
  data.camera = UICamera.get();
  if (UICamera) {
    const Vector3 screen = UICamera->WorldToScreenPoint(shape->transform().position());
    data.position = data.pressPosition = {screen.x, screen.y};
  }
  // A panel over the pad takes the finger; it takes the key's press too.
  if (down) {
    const auto hits = engine::EventSystem::RaycastAll(data.position);
    if (hits.empty() || hits.front().gameObject != shape) return false;
  }
  std::vector<engine::Ref<engine::Component>> components;
  for (auto& c : shape->components()) components.emplace_back(c.get());
  for (auto& ref : components) {
    engine::Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    engine::Engine::Guard(c, down ? "OnPointerDown" : "OnPointerUp", [&] {
      if (down)
        c->OnPointerDown(data);
      else
        c->OnPointerUp(data);
    });
  }
  return true;
}

void BikeController::KeyboardShortcuts() {
  GameManager* gm = GameManager::_instance.get();
  if (!gm || reachedFinish) return;
  if (KeyboardControls::StuntDown() && gm->stuntBtn && gm->stuntBtn->activeInHierarchy()) gm->PerformStunts();
  if (KeyboardControls::PauseDown()) {
    const bool paused = gm->PausePannel ? gm->PausePannel->activeSelf() : engine::Time::timeScale == 0;
    if (paused)
      gm->Resume();
    else
      gm->Pausefunc();
  }
}

// ---------------------------------------------------------------- drive, boost, poses

void BikeController::ApplyTorqueBike(int force) {
  if (!body) return;
  const float vx = body->velocity().x;
  if (vx < kMinPushSpeed || vx > kMaxPushSpeed) return;
  body->AddForce(BikeDirection * (_vertical * static_cast<float>(force)));
}

void BikeController::SetBoosterForce() {
  if (Isbooster) return;
  StartRoutine(BoostRoutine());
  engine::Log::Info("Booster___");
}

engine::Routine BikeController::BoostRoutine() {
  for (int i = 0; i < kBoostIterations; ++i) {
    // Pushes only on the ground; the wait is at least a frame.
    if (rayHit_back && body) {
      body->AddForce(BikeDirection * BoostSpeed);
      Isbooster = true;
    }
    co_await engine::Wait(0.01f);
  }
  Isbooster = false;
}

void BikeController::IdleOneTime() {
  if (stuntController) stuntController->SittingIdle();
  idleOneTime = true;
}

void BikeController::StuntOneTime() {
  if (stuntController) stuntController->LeanBackwardStunt();
  stuntonetime = true;
}

void BikeController::PerFormAiStunts() {
  if (stuntController) stuntController->PerformRandomStunt();
}

// ---------------------------------------------------------------- blow-up and respawn

void BikeController::DestroyOnce() { isDestroy = true; }

void BikeController::SetWheelRenderers(bool shown) {
  for (const auto& wheel : {frontwheel, backwheel}) {
    if (!wheel) continue;
    GameObject& object = *wheel->gameObject();
    // The wheel's drawing sits on the wheel itself or on its first child.
    std::vector<GameObject*> holders{&object};
    if (object.transform().childCount() > 0) holders.push_back(&object.transform().GetChild(0)->gameObject());
    for (GameObject* holder : holders)
      for (engine::Drawable* drawable : holder->GetComponents<engine::Drawable>()) drawable->SetEnabled(shown);
  }
}

void BikeController::DestroyBike() {
  GameManager* gm = GameManager::_instance.get();
  if (!body || !gm || !gm->fireEffect) return;
  const Vector3 at = transform().position();
  const Vector3 pivot{at.x, at.y, at.z};

  // Fire where the bike blows up, and remember where its body was.
  fireEffect = gm->fireEffect;
  GameObject& fire = engine::Instantiate(fireEffect, pivot, {0, 0, 0});
  fire.SetActive(true);
  bikeDestroyPos = bikeBody ? bikeBody->transform().position() : at;
  blastEff = true;

  // The body copy, turned about the vertical axis so it flies off mirrored.
  auto copyOf = [&](const engine::Prefab& prefab, const char* name, Vector3 euler) -> GameObject& {
    if (prefab) return engine::Instantiate(prefab, pivot, euler);
    GameObject& empty = gameObject()->scene().CreateObject(name);
    empty.transform().SetPosition(pivot);
    empty.transform().SetEulerAngles(euler);
    return empty;
  };
  Vector3 bodyEuler = bikeBody ? bikeBody->transform().localEulerAngles : Vector3{};
  bodyEuler.y += 180.0f;
  instantiatedBikeBody = &copyOf(bikeBodyCopy, "instantiatedBikeBody", bodyEuler);

  // Two loose wheels.
  auto looseWheel = [&](const engine::Prefab& prefab, const engine::Ref<engine::Rigidbody2D>& real, const char* name,
                        engine::Ref<engine::Rigidbody2D>& rb) -> GameObject& {
    GameObject& wheel = copyOf(prefab, name, real ? real->transform().eulerAngles() : Vector3{});
    rb = wheel.GetComponent<engine::Rigidbody2D>();
    if (!rb) rb = wheel.AddComponent<engine::Rigidbody2D>();
    rb->SetMass(1);
    return wheel;
  };
  wheel1 = &looseWheel(frontWheelCopy, frontwheel, "wheel1", wheel1rb2D);
  wheel2 = &looseWheel(backWheelCopy, backwheel, "wheel2", wheel2rb2D);

  // The camera follows the wreck.
  smoothfolow = engine::GameObject::FindObjectOfType<SmoothFollow>();
  if (smoothfolow) smoothfolow->playerBike = instantiatedBikeBody;

  // The wreck tumbles on a tiny box and carries the fire with it.
  wreckBody_ = instantiatedBikeBody->GetComponent<engine::Rigidbody2D>();
  if (!wreckBody_) wreckBody_ = instantiatedBikeBody->AddComponent<engine::Rigidbody2D>();
  instantiatedBikeBody->AddComponent<engine::BoxCollider2D>()->SetSize({0.1f, 0.1f});
  fire.transform().SetParent(&instantiatedBikeBody->transform(), false);
  fire.transform().localPosition = {0, 0, 0};

  // The real bike disappears; the loose rider falls from where the rider sat.
  if (bikeBody) bikeBody->SetActive(false);
  SetWheelRenderers(false);
  Vector3 riderAt = at;
  if (bikeManChar) {
    riderAt = bikeManChar->transform().position();
    bikeManChar->SetActive(false);
  }
  if (dummyChar) {
    dummyChar->transform().SetParent(nullptr, true);
    dummyChar->transform().SetPosition(riderAt);
    dummyChar->transform().SetEulerAngles(transform().eulerAngles());
    if (auto* rb = dummyChar->GetComponent<engine::Rigidbody2D>()) {
      rb->SetVelocity(body->velocity());
      rb->SetAngularVelocity(0);
    }
    dummyChar->SetActive(true);
  }
  if (dirtParticleEffect) dirtParticleEffect->SetActive(false);

  // The blast fades, then the wreck lies a while before the reset notice.
  Invoke("RemoveBlastEff", kBlastSeconds);
}

void BikeController::RemoveBlastEff() {
  blastEff = false;
  Invoke("EnableResettingImg", kWreckSeconds);
}

void BikeController::EnableResettingImg() {
  if (GameManager* gm = GameManager::_instance.get(); gm && gm->resettingImg) gm->resettingImg->SetActive(true);
  Invoke("ResetBike", kNoticeSeconds);
}

void BikeController::ResetBike() {
  if (bikeBody) bikeBody->SetActive(true);
  SetWheelRenderers(true);
  if (bikeManChar) bikeManChar->SetActive(true);
  if (dummyChar) dummyChar->SetActive(false);
  if (dirtParticleEffect) dirtParticleEffect->SetActive(true);
  // Back where it blew up, upright and at rest, its wheels on the ground there (a bike that lay on its back
  // has its centre lower than its wheels need).
  Vector3 at = bikeDestroyPos;
  {
    const bool triggers = engine::Physics2D::queriesHitTriggers();
    engine::Physics2D::SetQueriesHitTriggers(false);
    const Vector2 from{at.x, at.y + 3.0f};
    const engine::RaycastHit2D ground = engine::Physics2D::Raycast(from, {0, -1}, 8.0f, kNotBikes);
    engine::Physics2D::SetQueriesHitTriggers(triggers);
    if (ground && backwheel) at.y = ground.point.y - backwheel->transform().localPosition.y + wheelradius + 0.02f;
  }
  transform().SetPosition(at);
  transform().SetEulerAngles({0, 0, 0});
  for (const auto& rb : {body, frontwheel, backwheel}) {
    if (!rb) continue;
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
  }
  if (smoothfolow) smoothfolow->playerBike = gameObject();
  for (const auto& part : {wheel1, wheel2, instantiatedBikeBody})
    if (part) engine::Destroy(part.get(), 0.01f);
  if (GameManager* gm = GameManager::_instance.get(); gm && gm->resettingImg) gm->resettingImg->SetActive(false);
  isDestroy = false;
}

// ---------------------------------------------------------------- the finish

engine::Routine BikeController::FreezBike(float delay) {
  if (isFreez) co_return;
  co_await engine::Wait(delay);
  SetUpright();
  co_await engine::Wait(0.1f);
  SetUpright();
  if (body) body->SetConstraints(engine::RigidbodyConstraints2D::FreezePositionX);
  isFreez = true;
}

void BikeController::SetUpright() {
  // Turned about its centre of mass from the true pose (routines run while the drawn, interpolated pose
  // shows), so straightening the bike moves it neither back along its path nor off the held position.
  if (body) {
    const Vector2 com = body->worldCenterOfMass();
    const Vector2 local = body->centerOfMass();
    transform().SetPosition({com.x - local.x, com.y - local.y, transform().position().z});
  }
  transform().SetEulerAngles({0, 0, 0});
}

void BikeController::OnDisable() {
  // Its routines stop with it.
  Isbooster = false;
  pendingBoost_ = false;
}

}  // namespace game
