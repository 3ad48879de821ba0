#pragma once
// A 2D rigid body. It lives in the simulation while the component is enabled, its object is active and
// `simulated` is set; colliders on its object and on child objects without a body of their own make up its
// shape. Until the body exists (and after it is gone) the settings are kept and applied on creation.
//
// Pose: position() and rotation() are the true physics pose (rotation in degrees, not wrapped). Physics writes
// it to the transform after each step (Euler z wrapped to 0..360); with interpolation on, PreUpdate writes the
// pose between the last two steps instead, and BeginFrame puts the true pose back so FixedUpdate reads it. A
// transform that game code changed since physics wrote it is taken as a teleport before the next step.
//
// Mass is 1 kg unless set (or useAutoMass takes it from the colliders' densities); rotational inertia comes
// from the shapes, scaled to the mass, about the centre of mass (from the shapes unless set). Axis locks hold
// the centre of mass exactly on the frozen axis after every step.
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/physics/Physics2DTypes.hpp"

class b2Body;
class b2Joint;

namespace engine {

class Collider2D;
class PhysicsWorld;

class Rigidbody2D final : public Component {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic);
  // Off: the body and its colliders leave the simulation (no contacts, no queries), keeping their state.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool value);

  float mass() const;
  void SetMass(float kilograms);  // keeps the centre of mass
  bool useAutoMass() const { return useAutoMass_; }
  void SetUseAutoMass(bool value);
  float inertia() const;         // kg m^2 about the centre of mass
  Vector2 centerOfMass() const;  // in the body's frame (metres from its origin)
  void SetCenterOfMass(Vector2 local);
  void ResetCenterOfMass();  // back to the centre of the shapes
  Vector2 worldCenterOfMass() const;

  Vector2 velocity() const;  // of the centre of mass, m/s
  void SetVelocity(Vector2 value);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float value);
  float drag() const { return drag_; }
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  RigidbodyConstraints2D constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints2D value);
  bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation); }
  void SetFreezeRotation(bool value);
  RigidbodyInterpolation2D interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation2D value) { interpolation_ = value; }

  Vector2 position() const;
  void SetPosition(Vector2 world);  // teleports the body and its transform now
  float rotation() const;
  void SetRotation(float degrees);
  // Moves a (mostly kinematic) body to the target during the next step, sweeping through what lies between.
  void MovePosition(Vector2 world);
  void MoveRotation(float degrees);

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddRelativeForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);  // force in the body's frame
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);  // N m (or N m s), counter-clockwise
  Vector2 GetPointVelocity(Vector2 worldPoint) const;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }

  int attachedColliderCount() const { return static_cast<int>(colliders_.size()); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Physics internals (the world and the other physics components).
  b2Body* body() const { return body_; }
  b2Body* EnsureBody();
  bool CanHostColliders();
  void AttachCollider(Collider2D* collider);
  void DetachCollider(Collider2D* collider);
  void RecomputeMass();
  // Takes a transform that game code moved as a teleport.
  void CheckTeleport();
  void PrepareStep(float dt);
  void FinishStep();
  // Writes the true pose if it changed, was displaced by a parent's write, or a drawn pose is showing.
  void WriteTruePose();
  void WriteDrawnPose(float alpha, float dt);
  int hierarchyDepth() const;
  void ForgetWorld();
  void ConstraintJointLost();

 private:
  struct Pose {
    Vector2 p;
    float angle = 0;  // radians
  };
  void ReleaseBody(bool rehomeColliders);
  void UpdateEnabledState();
  void ApplyConstraints();
  void RebuildConstraintJoint();
  void DestroyConstraintJoint();
  void Teleport(Pose pose);
  void WritePose(const Pose& pose);
  Pose TruePose() const;
  bool bodyActive() const;
  void SnapFrozenAxes();

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  b2Joint* constraintJoint_ = nullptr;
  std::vector<Collider2D*> colliders_;
  bool componentEnabled_ = false;
  bool releasing_ = false;

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float mass_ = 1.0f;
  bool useAutoMass_ = false;
  bool customCenter_ = false;
  Vector2 center_;
  Vector2 velocity_;
  float angularVelocity_ = 0;  // radians per second while no body exists
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  RigidbodyInterpolation2D interpolation_ = RigidbodyInterpolation2D::None;

  bool constraintDirty_ = false;
  Vector2 frozenCenter_;  // world centre of mass held by the position locks
  bool hasMoveTarget_ = false, hasRotateTarget_ = false;
  Vector2 moveTarget_;
  float rotateTarget_ = 0;  // radians
  Vector2 savedVelocity_;
  float savedAngularVelocity_ = 0;
  bool moveApplied_ = false;

  Pose previous_, current_;
  Affine2 lastWritten_;
  bool hasWritten_ = false;
  bool drawnPoseWritten_ = false;
  bool poseDirty_ = false;
};

}  // namespace engine
