/*
 * Ties a component to a Box2D body and carries poses between that body and the transform. Settings
 * also live in fields, from which EnsureBody creates the body once the object is active and a
 * world exists. lastWritten_ holds the world matrix physics last wrote, so a transform that
 * differs from it counts as moved from outside. Around each step PrepareStep applies axis locks
 * and move targets, FinishStep restores velocities and records the new pose, and the Write methods
 * pass poses to the transform. Angles are kept in radians, while the public methods speak degrees.
 */
#include "platform/engine/physics/Rigidbody2D.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/physics/Collider2D.hpp"
#include "platform/engine/physics/detail/BodyFrame.hpp"
#include "platform/engine/physics/detail/PhysicsWorldImpl.hpp"

namespace engine {
namespace {

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

// In kilograms. The floor also matters because Box2D's SetMassData takes a mass of zero or less as
// 1 kg.
constexpr float kMinMass = 1e-4f;

}  // namespace

// Unlike OnDestroy, this rebuilds no colliders. If OnDestroy ran before, the body is already gone
// and only the list is cleared.
Rigidbody2D::~Rigidbody2D() { ReleaseBody(false); }

// ---------------------------------------------------------------- lifecycle

void Rigidbody2D::OnEnable() {
  componentEnabled_ = true;
  if (EnsureBody()) {
    UpdateEnabledState();
    CheckTeleport();  // it may have been moved while it was out of the simulation
  }
}

void Rigidbody2D::OnDisable() {
  // The body stays in the world with its fixtures and is merely disabled, so enabling again needs
  // no rebuild.
  componentEnabled_ = false;
  UpdateEnabledState();
}

void Rigidbody2D::OnDestroy() { ReleaseBody(true); }

bool Rigidbody2D::bodyActive() const { return simulated_ && componentEnabled_; }

void Rigidbody2D::UpdateEnabledState() {
  if (body_ && body_->IsEnabled() != bodyActive()) body_->SetEnabled(bodyActive());
}

// False from the start of ReleaseBody on, so colliders being rebuilt do not settle on a body that
// is going away.
bool Rigidbody2D::CanHostColliders() { return !releasing_ && !life().destroyed; }

// Returns the existing body or creates one from the stored settings and the current transform.
// Null means the object is inactive or being destroyed, or that there is no world.
b2Body* Rigidbody2D::EnsureBody() {
  if (body_) return body_;
  GameObject* owner = gameObject();
  if (releasing_ || life().destroyed || !owner || !owner->activeInHierarchy()) return nullptr;
  PhysicsWorld* world = WorldFor(*this, "Rigidbody2D");
  if (!world) return nullptr;
  world_ = world;
  auto& impl = world->impl();

  Affine2 placed = transform().LocalToWorld();
  detail::BodyPose pose = detail::BodyFrame::FromMatrix(placed);
  b2BodyDef def;
  def.type = ToB2(bodyType_);
  def.position = ToB2(pose.position);
  def.angle = pose.angle;
  def.linearVelocity = ToB2(velocity_);
  // A spin set before the rotation was frozen must not reach the body, since Box2D would keep
  // turning it.
  def.angularVelocity = freezeRotation() ? 0.0f : angularVelocity_;
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.gravityScale = gravityScale_;
  def.fixedRotation = freezeRotation();
  def.enabled = bodyActive();
  body_ = impl.world.CreateBody(&def);
  PhysicsWorld::Impl::AddUnique(impl.bodies, this);
  // The body starts exactly where the transform is, so recording that matrix keeps the next
  // CheckTeleport from seeing a move.
  lastWritten_ = placed;
  hasWritten_ = true;
  previous_ = current_ = {pose.position, pose.angle};
  RecomputeMass();
  frozenCenter_ = FromB2(body_->GetWorldCenter());
  // Only marks the lock; the joint itself is built by the next PrepareStep.
  constraintDirty_ = (constraints_ & RigidbodyConstraints2D::FreezePosition) != RigidbodyConstraints2D::None;

  // Colliders already present below now belong to this body.
  std::vector<Collider2D*> below;
  owner->GetComponentsInChildren<Collider2D>(below);
  // Colliders that find a nearer or different host keep it; only those whose host is now this body
  // are rebuilt.
  for (Collider2D* collider : below)
    if (collider->attachedRigidbody() != this && collider->FindHost() == this) collider->Rebuild();
  return body_;
}

// Takes the body out of the world: colliders let go first, then the lock joint, then the body.
// With rehomeColliders the former colliders rebuild at the end and may find another host.
void Rigidbody2D::ReleaseBody(bool rehomeColliders) {
  if (!body_) {
    colliders_.clear();
    return;
  }
  // Never reset, so EnsureBody cannot create a new body for this component afterwards.
  releasing_ = true;
  // A copy, because DetachCollider erases from colliders_, and because the list is needed again
  // for rebuilding.
  std::vector<Collider2D*> attached = colliders_;
  for (Collider2D* collider : attached) collider->DetachFromHost();
  colliders_.clear();
  // Removed ahead of the body; otherwise DestroyBody would take the joint along and report it
  // through ConstraintJointLost.
  DestroyConstraintJoint();
  if (world_) {
    auto& impl = world_->impl();
    PhysicsWorld::Impl::Remove(impl.bodies, this);
    impl.world.DestroyBody(body_);  // its wheel joints say goodbye to their components
  }
  body_ = nullptr;
  if (rehomeColliders)
    for (Collider2D* collider : attached) collider->Rebuild();
}

// Called while the world is being destroyed: handles are dropped without any Box2D call, and the
// settings stay in their fields.
void Rigidbody2D::ForgetWorld() {
  body_ = nullptr;
  constraintJoint_ = nullptr;
  colliders_.clear();
  world_ = nullptr;
}

void Rigidbody2D::AttachCollider(Collider2D* collider) {
  if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end()) colliders_.push_back(collider);
}

void Rigidbody2D::DetachCollider(Collider2D* collider) { std::erase(colliders_, collider); }

// Counts ancestors: 0 for a root object, 2 for a grandchild. BodiesByDepth sorts by it.
int Rigidbody2D::hierarchyDepth() const {
  int depth = 0;
  for (const GameObject* g = gameObject() ? gameObject()->parentObject() : nullptr; g; g = g->parentObject()) ++depth;
  return depth;
}

// ---------------------------------------------------------------- mass

void Rigidbody2D::RecomputeMass() {
  // Box2D gives mass only to dynamic bodies, so there is nothing to set for the others.
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  float shapeMass = 0, originInertia = 0;
  b2Vec2 shapeCenter(0, 0);
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    // Fixtures without density add neither mass nor inertia and must not shift the centre.
    if (f->GetDensity() <= 0) continue;
    b2MassData part;
    f->GetMassData(&part);
    shapeMass += part.mass;
    shapeCenter += part.mass * part.center;
    originInertia += part.I;
  }
  if (shapeMass > 0) shapeCenter *= 1.0f / shapeMass;
  // Moves the inertia from the body origin to the shapes' centre. With mass 2, centre (2,0) and
  // origin inertia 10 it is 10 - 2 * 4 = 2.
  float centerInertia = shapeMass > 0 ? originInertia - shapeMass * b2Dot(shapeCenter, shapeCenter) : 0.0f;

  // Automatic mass needs at least one shape with mass; without one the stored mass_ is used even
  // when useAutoMass_ is on.
  float m = std::max(kMinMass, useAutoMass_ && shapeMass > 0 ? shapeMass : mass_);
  b2Vec2 c = customCenter_ ? ToB2(center_) : shapeCenter;
  float inertia = 0;
  if (shapeMass > 0 && centerInertia > 0) {
    // Shapes give the spread of the mass; a moved centre adds the parallel-axis term.
    inertia = centerInertia * (m / shapeMass) + m * b2DistanceSquared(c, shapeCenter);
    // Box2D gets the inertia about the origin and subtracts m|c|^2 again; keep that difference representable.
    inertia = std::max(inertia, 1e-5f * (1.0f + m * b2Dot(c, c)));
  }
  b2MassData data;
  data.mass = m;
  data.center = c;
  // Box2D expects the inertia about the body origin, hence the added m|c|^2. Zero leaves the body
  // without inertia, so torque does not turn it.
  data.I = inertia > 0 ? inertia + m * b2Dot(c, c) : 0.0f;
  body_->SetMassData(&data);
}

// Box2D reports mass 0 for static and kinematic bodies, so the stored value is returned for them.
float Rigidbody2D::mass() const {
  if (body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
  return mass_;
}

void Rigidbody2D::SetMass(float kilograms) {
  // While automatic mass is on and the shapes have mass, this value is stored but not applied.
  mass_ = std::max(kMinMass, kilograms);
  RecomputeMass();
}

void Rigidbody2D::SetUseAutoMass(bool value) {
  useAutoMass_ = value;
  RecomputeMass();
}

float Rigidbody2D::inertia() const {
  if (!body_) return 0;
  b2Vec2 c = body_->GetLocalCenter();
  // GetInertia is about the body origin; this takes the offset back out to give the inertia about
  // the centre of mass. The clamp catches rounding below zero.
  return std::max(0.0f, body_->GetInertia() - body_->GetMass() * b2Dot(c, c));
}

Vector2 Rigidbody2D::centerOfMass() const {
  if (body_) return FromB2(body_->GetLocalCenter());
  return customCenter_ ? center_ : Vector2{};
}

void Rigidbody2D::SetCenterOfMass(Vector2 local) {
  customCenter_ = true;
  center_ = local;
  RecomputeMass();
  // A new centre lies at another world point, so an axis lock must hold that point, and its joint,
  // still tied to the old one, has to be rebuilt.
  if (body_) frozenCenter_ = FromB2(body_->GetWorldCenter());
  if ((constraints_ & RigidbodyConstraints2D::FreezePosition) != RigidbodyConstraints2D::None) constraintDirty_ = true;
}

void Rigidbody2D::ResetCenterOfMass() {
  customCenter_ = false;
  RecomputeMass();
  if (body_) frozenCenter_ = FromB2(body_->GetWorldCenter());
  if ((constraints_ & RigidbodyConstraints2D::FreezePosition) != RigidbodyConstraints2D::None) constraintDirty_ = true;
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  if (body_) return FromB2(body_->GetWorldCenter());
  return gameObject() ? Vector2(transform().TransformPoint(centerOfMass())) : Vector2{};
}

// ---------------------------------------------------------------- settings

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (!body_) return;
  body_->SetType(ToB2(type));
  // SetType makes Box2D derive the mass from the fixtures again, which would lose a set mass or
  // centre.
  RecomputeMass();
  frozenCenter_ = FromB2(body_->GetWorldCenter());
  // The lock joint exists only for dynamic bodies, so a change of type may need it built or
  // removed.
  constraintDirty_ = true;
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool value) {
  simulated_ = value;
  UpdateEnabledState();
}

Vector2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vector2 value) {
  // Kept in the field too, so a velocity set before the body exists goes into its definition.
  velocity_ = value;
  if (body_) body_->SetLinearVelocity(ToB2(value));
}

float Rigidbody2D::angularVelocity() const {
  return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * kRad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  // Box2D would still turn a body of fixed rotation that is given a spin.
  angularVelocity_ = freezeRotation() ? 0.0f : degreesPerSecond * kDeg2Rad;
  if (body_) body_->SetAngularVelocity(angularVelocity_);
}

void Rigidbody2D::SetGravityScale(float value) {
  gravityScale_ = value;
  if (body_) {
    body_->SetGravityScale(value);
    // A sleeping body would not react to the new gravity.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetDrag(float value) {
  drag_ = std::max(0.0f, value);
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float value) {
  angularDrag_ = std::max(0.0f, value);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D value) {
  // Only a change in the position locks captures a new frozen centre. Going from X locked to X and
  // rotation locked keeps both the held point and the joint.
  RigidbodyConstraints2D oldPosition = constraints_ & RigidbodyConstraints2D::FreezePosition;
  constraints_ = value;
  // Without a body the stored flags are enough, since EnsureBody reads them on creation.
  if (!body_) return;
  if (body_->IsFixedRotation() != freezeRotation()) {
    body_->SetFixedRotation(freezeRotation());
    RecomputeMass();  // Box2D resets the mass when the rotation lock changes
  }
  if ((value & RigidbodyConstraints2D::FreezePosition) != oldPosition) {
    frozenCenter_ = FromB2(body_->GetWorldCenter());
    constraintDirty_ = true;
  }
}

void Rigidbody2D::SetFreezeRotation(bool value) {
  SetConstraints(value ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                       : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}

// ---------------------------------------------------------------- axis locks

void Rigidbody2D::DestroyConstraintJoint() {
  if (!constraintJoint_) return;
  if (world_) {
    auto& impl = world_->impl();
    // DestroyJoint does not trigger SayGoodbye, so the map entry has to be removed by hand.
    impl.jointOwners.erase(constraintJoint_);
    impl.world.DestroyJoint(constraintJoint_);
  }
  constraintJoint_ = nullptr;
}

// Box2D is already destroying the joint, so only the pointer is dropped; the next PrepareStep
// builds a new one if an axis is still locked.
void Rigidbody2D::ConstraintJointLost() {
  constraintJoint_ = nullptr;
  constraintDirty_ = true;
}

// The joint makes the solver treat the locked axis as fixed (so pushes and joints feel a wall there);
// SnapFrozenAxes then removes the solver's small drift so the axis holds exactly.
void Rigidbody2D::RebuildConstraintJoint() {
  DestroyConstraintJoint();
  constraintDirty_ = false;
  if (!body_ || !world_ || body_->GetType() != b2_dynamicBody) return;
  bool lockX = HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionX);
  bool lockY = HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionY);
  if (!lockX && !lockY) return;
  auto& impl = world_->impl();
  // The body goes to its frozen centre first, so the joint is anchored where the centre really is.
  SnapFrozenAxes();
  b2Vec2 center = ToB2(frozenCenter_);
  // With both axes locked a revolute joint pins the centre and still lets the body turn about it.
  if (lockX && lockY) {
    b2RevoluteJointDef def;
    def.Initialize(impl.anchor, body_, center);
    constraintJoint_ = impl.world.CreateJoint(&def);
  } else {
    b2WheelJointDef def;
    // The axis given is the free one: with X locked the body slides along (0,1). A wheel joint
    // also leaves rotation free.
    def.Initialize(impl.anchor, body_, center, lockX ? b2Vec2(0, 1) : b2Vec2(1, 0));
    // No spring: movement along the free axis meets no resistance.
    def.stiffness = 0;
    def.damping = 0;
    constraintJoint_ = impl.world.CreateJoint(&def);
  }
  impl.jointOwners[constraintJoint_] = {nullptr, this};
}

void Rigidbody2D::SnapFrozenAxes() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  bool lockX = HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionX);
  bool lockY = HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionY);
  if (!lockX && !lockY) return;
  b2Vec2 center = body_->GetWorldCenter();
  b2Vec2 v = body_->GetLinearVelocity();
  // Speed along a locked axis is cleared even when the position needs no correction.
  if (lockX) v.x = 0;
  if (lockY) v.y = 0;
  body_->SetLinearVelocity(v);
  if ((!lockX || center.x == frozenCenter_.x) && (!lockY || center.y == frozenCenter_.y)) return;
  // Place the origin from the frozen centre directly, so a centre at the origin lands on it exactly.
  b2Vec2 arm = b2Mul(body_->GetTransform().q, body_->GetLocalCenter());
  b2Vec2 origin = body_->GetPosition();
  // The origin is the frozen centre less the rotated offset of the centre: centre 5 and arm 0.5
  // put the origin at 4.5. An unlocked axis keeps its value.
  if (lockX) origin.x = frozenCenter_.x - arm.x;
  if (lockY) origin.y = frozenCenter_.y - arm.y;
  body_->SetTransform(origin, body_->GetAngle());
}

// ---------------------------------------------------------------- stepping and poses

Rigidbody2D::Pose Rigidbody2D::TruePose() const {
  if (!body_) return current_;
  return {FromB2(body_->GetPosition()), body_->GetAngle()};
}

void Rigidbody2D::Teleport(Pose pose) {
  float now = body_->GetAngle();
  // Takes the shortest turn from the body's current angle, so full turns are kept: a body at 370
  // degrees given a pose of 15 ends at 375, not 15.
  float angle = now + Mathf::DeltaAngle(now * kRad2Deg, pose.angle * kRad2Deg) * kDeg2Rad;
  body_->SetTransform(ToB2(pose.p), angle);
  if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
  // Both poses become the new one, so interpolation does not sweep across the jump.
  previous_ = current_ = TruePose();
  frozenCenter_ = FromB2(body_->GetWorldCenter());
  if ((constraints_ & RigidbodyConstraints2D::FreezePosition) != RigidbodyConstraints2D::None) constraintDirty_ = true;
}

// Compares the transform with the matrix physics last wrote and teleports the body if they differ.
// Drawn poses also go through WritePose, so they are not mistaken for moves.
void Rigidbody2D::CheckTeleport() {
  if (!body_ || !componentEnabled_) return;
  Affine2 now = transform().LocalToWorld();
  if (hasWritten_ && detail::BodyFrame::Same(now, lastWritten_)) return;
  detail::BodyPose pose = detail::BodyFrame::FromMatrix(now);
  Teleport({pose.position, pose.angle});
  lastWritten_ = now;
  hasWritten_ = true;
  // The transform already shows the new pose, so neither a drawn nor a pending pose is left to
  // write.
  drawnPoseWritten_ = false;
  poseDirty_ = false;
}

void Rigidbody2D::WritePose(const Pose& pose) {
  detail::BodyFrame::Write(transform(), {pose.p, pose.angle});
  // Read back from the transform rather than taken from the pose, so rounding in the conversion
  // does not later look like a move.
  lastWritten_ = transform().LocalToWorld();
  hasWritten_ = true;
}

void Rigidbody2D::WriteTruePose() {
  if (!body_ || !componentEnabled_) return;
  // Catches a transform shifted since the last write, as when a parent's pose was written just
  // before.
  bool displaced = !detail::BodyFrame::Same(transform().LocalToWorld(), lastWritten_);
  // Leaves transforms of resting bodies untouched.
  if (!poseDirty_ && !drawnPoseWritten_ && !displaced) return;
  WritePose(current_);
  poseDirty_ = false;
  drawnPoseWritten_ = false;
}

// alpha is how far time has moved on into the next step. Interpolate blends the last two poses;
// Extrapolate runs the last one ahead. Bodies that do neither show their true pose.
void Rigidbody2D::WriteDrawnPose(float alpha, float dt) {
  if (!body_ || !componentEnabled_) return;
  if (interpolation_ == RigidbodyInterpolation2D::None || !body_->IsEnabled() || body_->GetType() == b2_staticBody) {
    WriteTruePose();
    return;
  }
  if (interpolation_ == RigidbodyInterpolation2D::Interpolate && previous_.p == current_.p &&
      previous_.angle == current_.angle) {
    WriteTruePose();  // at rest: nothing between the two poses to show
    return;
  }
  Pose drawn;
  if (interpolation_ == RigidbodyInterpolation2D::Interpolate) {
    drawn.p = Vector2::Lerp(previous_.p, current_.p, alpha);
    // Body angles are not wrapped, so a plain blend is right: from 1.0 to 1.4 at alpha 0.25 gives
    // 1.1.
    drawn.angle = previous_.angle + (current_.angle - previous_.angle) * alpha;
  } else {
    // Seconds past the last step: alpha 0.5 with dt 0.02 is 0.01.
    float ahead = alpha * dt;
    drawn.p = current_.p + FromB2(body_->GetLinearVelocity()) * ahead;
    drawn.angle = current_.angle + body_->GetAngularVelocity() * ahead;
  }
  WritePose(drawn);
  // Tells WriteTruePose that the transform differs from current_ and has to be put back, even if
  // the body has not moved.
  drawnPoseWritten_ = true;
  poseDirty_ = false;
}

void Rigidbody2D::PrepareStep(float dt) {
  if (!body_ || !body_->IsEnabled()) return;
  // Built here rather than in the setters, so several changes between steps cost one rebuild.
  if (constraintDirty_) RebuildConstraintJoint();
  SnapFrozenAxes();
  if ((hasMoveTarget_ || hasRotateTarget_) && body_->GetType() != b2_staticBody) {
    // The velocities below serve only to reach the target; FinishStep puts these back.
    savedVelocity_ = FromB2(body_->GetLinearVelocity());
    savedAngularVelocity_ = body_->GetAngularVelocity();
    // A target that was not given is filled with the present value, so moving alone does not turn
    // the body and turning alone does not move its origin.
    b2Vec2 target = hasMoveTarget_ ? ToB2(moveTarget_) : body_->GetPosition();
    float angle = hasRotateTarget_ && !freezeRotation() ? rotateTarget_ : body_->GetAngle();
    // Stored in full because FinishStep may place the body on this pose.
    moveTarget_ = FromB2(target);
    rotateTarget_ = angle;
    // Velocities that carry the origin onto the target within one step.
    b2Vec2 targetCenter = target + b2Mul(b2Rot(angle), body_->GetLocalCenter());
    // Box2D moves the centre of mass, not the origin, hence the target centre. A gap of 0.1 m with
    // dt 0.02 needs 5 m/s.
    body_->SetLinearVelocity((1.0f / dt) * (targetCenter - body_->GetWorldCenter()));
    body_->SetAngularVelocity((angle - body_->GetAngle()) / dt);
    body_->SetAwake(true);
    hasMoveTarget_ = hasRotateTarget_ = false;
    moveApplied_ = true;
  }
  // Taken after the locks are snapped, as the starting pose for interpolation.
  previous_ = TruePose();
}

void Rigidbody2D::FinishStep() {
  if (!body_ || !body_->IsEnabled()) return;
  if (moveApplied_) {
    moveApplied_ = false;
    body_->SetLinearVelocity(ToB2(savedVelocity_));
    body_->SetAngularVelocity(savedAngularVelocity_);
    // A kinematic body is set on its target exactly, free of rounding. A dynamic one stays where
    // the solver left it, since contacts may have stopped it.
    if (body_->GetType() == b2_kinematicBody) body_->SetTransform(ToB2(moveTarget_), rotateTarget_);
  }
  SnapFrozenAxes();
  Pose now = TruePose();
  // Only a changed pose asks for a transform write.
  if (now.p != current_.p || now.angle != current_.angle) poseDirty_ = true;
  current_ = now;
}

Vector2 Rigidbody2D::position() const {
  // The physics pose, which can differ from the drawn transform of an interpolating body.
  if (body_) return FromB2(body_->GetPosition());
  return gameObject() ? Vector2(transform().position()) : Vector2{};
}

float Rigidbody2D::rotation() const {
  if (body_) return body_->GetAngle() * kRad2Deg;
  return gameObject() ? detail::BodyFrame::Read(transform()).angle * kRad2Deg : 0.0f;
}

void Rigidbody2D::SetPosition(Vector2 world) {
  if (!body_) {
    if (gameObject()) {
      // Physics knows only x and y, so z is carried over.
      Vector3 p = transform().position();
      transform().SetPosition({world.x, world.y, p.z});
    }
    return;
  }
  Teleport({world, body_->GetAngle()});
  // Written at once, so transform and body agree and the next CheckTeleport finds no move.
  WritePose(current_);
  drawnPoseWritten_ = false;
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!body_) {
    if (gameObject()) detail::BodyFrame::Write(transform(), {Vector2(transform().position()), degrees * kDeg2Rad});
    return;
  }
  // Unlike Teleport, this takes the angle as given: 720 degrees stays 720 instead of being reduced
  // to the nearest turn.
  body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
  if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
  previous_ = current_ = TruePose();
  frozenCenter_ = FromB2(body_->GetWorldCenter());
  if ((constraints_ & RigidbodyConstraints2D::FreezePosition) != RigidbodyConstraints2D::None) constraintDirty_ = true;
  WritePose(current_);
  drawnPoseWritten_ = false;
}

void Rigidbody2D::MovePosition(Vector2 world) {
  // Only records the target; the next PrepareStep of an enabled, non-static body uses it up. A
  // second call before then replaces the first.
  hasMoveTarget_ = true;
  moveTarget_ = world;
}

void Rigidbody2D::MoveRotation(float degrees) {
  hasRotateTarget_ = true;
  rotateTarget_ = degrees * kDeg2Rad;
}

// ---------------------------------------------------------------- forces

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  // Without a body the push is dropped, not stored. An impulse changes the velocity at once, while
  // a force acts during the next step; both wake the body.
  if (!body_) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(Vector2 force, ForceMode2D mode) {
  if (!body_) return;
  // Turns the vector from the body's axes into world axes: on a body rotated by 90 degrees, (1,0)
  // pushes along (0,1).
  AddForce(FromB2(body_->GetWorldVector(ToB2(force))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  if (!body_) return;
  // A push away from the centre of mass also spins the body.
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
  else
    body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    body_->ApplyTorque(torque, true);
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
  // Includes the part that comes from spin, so points farther from the centre of mass move faster
  // on a turning body.
  return body_ ? FromB2(body_->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : velocity_;
}

void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

bool Rigidbody2D::IsSleeping() const { return body_ ? !body_->IsAwake() : false; }

}  // namespace engine
