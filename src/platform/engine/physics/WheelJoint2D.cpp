/*
 * Keeps a Box2D wheel joint in the world while the component is enabled, and replaces it when a
 * setting changes that Box2D takes only at creation. OnEnable enters the component in the world's
 * joint list and calls Build; if a body cannot be had yet, dirty_ stays set and PrepareStep tries
 * again. Spring and motor values are changed on the live joint instead. world_, registered_ and
 * joint_ go together: Build does nothing unless registered, and ForgetWorld clears all three
 * without touching the world.
 */
#include "platform/engine/physics/WheelJoint2D.hpp"

#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "platform/engine/physics/detail/BodyFrame.hpp"
#include "platform/engine/physics/detail/PhysicsWorldImpl.hpp"

namespace engine {
namespace {
// The unchecked cast holds because joint_ is only ever set from a b2WheelJointDef, in Build.
b2WheelJoint* Wheel(b2Joint* joint) { return static_cast<b2WheelJoint*>(joint); }

// Box2D pairs shapes only when they move into each other; bodies that already overlap when a joint stops
// keeping them apart would otherwise never start colliding.
void TouchProxies(b2Body* body) {
  // Refilter also touches the fixture's broad-phase proxies, which makes Box2D look for
  // overlapping pairs again.
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}
}  // namespace

WheelJoint2D::~WheelJoint2D() {
  DestroyJoint();
  if (registered_ && world_) PhysicsWorld::Impl::Remove(world_->impl().joints, this);
}

void WheelJoint2D::OnEnable() {
  if (registered_) return;
  PhysicsWorld* world = WorldFor(*this, "WheelJoint2D");
  if (!world) return;
  world_ = world;
  registered_ = true;
  // Registration has to come before Build, which returns at once while registered_ is false.
  PhysicsWorld::Impl::AddUnique(world->impl().joints, this);
  Build();
}

void WheelJoint2D::OnDisable() {
  if (!registered_) return;
  // Needs world_ still set. The settings and connectedAnchorConfigured_ survive, so enabling again
  // reuses the same connected anchor.
  DestroyJoint();
  if (world_) PhysicsWorld::Impl::Remove(world_->impl().joints, this);
  registered_ = false;
  dirty_ = false;
}

void WheelJoint2D::ForgetWorld() {
  joint_ = nullptr;
  world_ = nullptr;
  registered_ = false;
  dirty_ = false;
}

Rigidbody2D* WheelJoint2D::attachedRigidbody() const {
  return gameObject() ? gameObject()->GetComponent<Rigidbody2D>() : nullptr;
}

void WheelJoint2D::Build() {
  if (!registered_ || !world_ || joint_) return;
  dirty_ = true;  // until it exists, every step tries again
  auto& impl = world_->impl();
  Rigidbody2D* own = attachedRigidbody();
  if (!own) {
    if (!warned_) Log::Warning("WheelJoint2D on '{}' needs a Rigidbody2D on the same object", gameObject()->name);
    warned_ = true;
    return;
  }
  Rigidbody2D* other = connectedBody_.get();
  if (hasConnectedBody_ && !other) {
    dirty_ = false;  // the wheel is gone; the joint ended with it
    return;
  }
  b2Body* bodyA = own->EnsureBody();
  b2Body* bodyB = other ? other->EnsureBody() : impl.anchor;
  // dirty_ is still true here, so a body that cannot exist yet is asked for again at the next
  // PrepareStep.
  if (!bodyA || !bodyB) return;
  if (bodyA == bodyB) {
    if (!warned_) Log::Warning("WheelJoint2D on '{}' is connected to its own body", gameObject()->name);
    warned_ = true;
    // Trying again each step cannot help; the next setter that rebuilds, or enabling again, does.
    dirty_ = false;
    return;
  }
  // Done once and kept over rebuilds, or each rebuild would take the suspension's present travel
  // as its new zero. With no rotation or scale, a chassis at (2, 1) with anchor (0, -0.5) gives
  // the world point (2, 0.5), which is (0, 0) for a wheel standing there.
  if (autoConfigure_ && !connectedAnchorConfigured_) {
    Vector2 world = transform().TransformPoint(anchor_);
    connectedAnchor_ = other ? Vector2(other->transform().InverseTransformPoint(world)) : world;
    connectedAnchorConfigured_ = true;
  }
  Affine2 toA = detail::BodyFrame::Relative(own->transform(), transform());
  // Relative to itself a transform leaves just its scale and mirroring, which a Box2D body does
  // not have: at scale 2 the anchor (0.5, 0) becomes (1, 0).
  Affine2 toB = other ? detail::BodyFrame::Relative(other->transform(), other->transform()) : Affine2{};
  float angle = suspension_.angle * kDeg2Rad;
  Vector2 axis = toA.ApplyVector({std::cos(angle), std::sin(angle)}).normalized();
  // A scale of zero can squash the axis to nothing; the body's y axis then stands in, as Box2D
  // needs a direction.
  if (axis == Vector2{}) axis = {0, 1};

  b2WheelJointDef def;
  def.bodyA = bodyA;
  def.bodyB = bodyB;
  def.localAnchorA = ToB2(toA.Apply(anchor_));
  def.localAnchorB = ToB2(toB.Apply(connectedAnchor_));
  def.localAxisA = ToB2(axis);
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed * kDeg2Rad;
  def.maxMotorTorque = motor_.maxMotorTorque;
  def.collideConnected = enableCollision_;
  joint_ = impl.world.CreateJoint(&def);
  impl.jointOwners[joint_] = {this, nullptr};
  dirty_ = false;
  warned_ = false;
  ApplySpring();
}

void WheelJoint2D::DestroyJoint() {
  if (joint_ && world_) {
    auto& impl = world_->impl();
    // Bodies and collision flag are read first, since DestroyJoint frees the joint.
    b2Body* a = joint_->GetBodyA();
    b2Body* b = joint_->GetBodyB();
    bool keptApart = !joint_->GetCollideConnected();
    impl.jointOwners.erase(joint_);
    impl.world.DestroyJoint(joint_);
    if (keptApart) {
      TouchProxies(a);
      TouchProxies(b);
    }
  }
  joint_ = nullptr;
}

void WheelJoint2D::Rebuild() {
  if (!registered_) return;
  DestroyJoint();
  Build();
}

// Drops the pointer without destroying the joint, and leaves a new one to PrepareStep. If the
// connected body is gone, Build then gives up for good.
void WheelJoint2D::JointLost() {
  joint_ = nullptr;
  dirty_ = true;
}

// Turns frequency and damping ratio into Box2D's stiffness and damping, which depend on both
// masses. Two 1 kg bodies act as 0.5 kg, so 2 Hz gives 0.5 * (2 * pi * 2)^2, about 79 N/m. A
// frequency of zero or less leaves both at 0, so no spring force acts.
void WheelJoint2D::ApplySpring() {
  if (!joint_) return;
  float stiffness = 0, damping = 0;
  if (suspension_.frequency > 0)
    b2LinearStiffness(stiffness, damping, suspension_.frequency, suspension_.dampingRatio, joint_->GetBodyA(),
                      joint_->GetBodyB());
  Wheel(joint_)->SetStiffness(stiffness);
  Wheel(joint_)->SetDamping(damping);
}

void WheelJoint2D::PrepareStep(float dt) {
  lastDt_ = dt;
  if (dirty_ && !joint_) Build();
  ApplySpring();  // masses may have changed since the last step
}

void WheelJoint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody_ = body;
  // Remembered apart from the reference so that Build can tell a destroyed body, which ends the
  // joint, from none given, which ties it to the world.
  hasConnectedBody_ = body != nullptr;
  connectedAnchorConfigured_ = false;
  Rebuild();
}

void WheelJoint2D::SetAnchor(Vector2 local) {
  anchor_ = local;
  connectedAnchorConfigured_ = false;
  Rebuild();
}

void WheelJoint2D::SetConnectedAnchor(Vector2 local) {
  connectedAnchor_ = local;
  autoConfigure_ = false;
  connectedAnchorConfigured_ = true;
  Rebuild();
}

void WheelJoint2D::SetAutoConfigureConnectedAnchor(bool value) {
  autoConfigure_ = value;
  if (value) connectedAnchorConfigured_ = false;
  Rebuild();
}

void WheelJoint2D::SetEnableCollision(bool value) {
  if (value == enableCollision_) return;
  enableCollision_ = value;
  Rebuild();
}

void WheelJoint2D::SetSuspension(JointSuspension2D value) {
  bool axisChanged = value.angle != suspension_.angle;
  suspension_ = value;
  // Box2D keeps the axis fixed for a joint's life.
  if (axisChanged)
    Rebuild();
  else
    ApplySpring();
}

void WheelJoint2D::SetMotor(JointMotor2D value) {
  motor_ = value;
  // Without a joint the values wait in motor_ until Build copies them into the definition.
  if (!joint_) return;
  Wheel(joint_)->SetMotorSpeed(value.motorSpeed * kDeg2Rad);
  Wheel(joint_)->SetMaxMotorTorque(value.maxMotorTorque);
}

void WheelJoint2D::SetUseMotor(bool value) {
  useMotor_ = value;
  if (joint_) Wheel(joint_)->EnableMotor(value);
}

float WheelJoint2D::jointTranslation() const { return joint_ ? Wheel(joint_)->GetJointTranslation() : 0.0f; }
float WheelJoint2D::jointLinearSpeed() const { return joint_ ? Wheel(joint_)->GetJointLinearSpeed() : 0.0f; }
float WheelJoint2D::jointSpeed() const { return joint_ ? Wheel(joint_)->GetJointAngularSpeed() * kRad2Deg : 0.0f; }
float WheelJoint2D::jointAngle() const { return joint_ ? Wheel(joint_)->GetJointAngle() * kRad2Deg : 0.0f; }
float WheelJoint2D::motorTorque() const {
  // Box2D stores the motor's impulse, so it is divided by the last step's length: 0.1 N m s over
  // 0.02 s is 5 N m.
  return joint_ && lastDt_ > 0 ? Wheel(joint_)->GetMotorTorque(1.0f / lastDt_) : 0.0f;
}

}  // namespace engine
