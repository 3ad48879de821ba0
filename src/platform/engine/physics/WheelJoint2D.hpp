#pragma once
// A wheel on a sprung axis: sits on the chassis (its object needs a Rigidbody2D) and holds `connectedBody`
// (the wheel) so that the connected anchor slides along the suspension axis and turns freely. Anchors are
// points in the local space of the respective object; with autoConfigureConnectedAnchor the connected anchor
// is placed, when the joint is first made, where the anchor is. Box2D's spring stiffness and damping follow
// from the suspension's frequency and damping ratio and the two bodies' masses (re-derived every step).
// Without a connected body the joint holds on to a point of the world; a connected body that is destroyed
// ends the joint. The chassis and the wheel do not collide unless enableCollision is set.
#include "platform/engine/Component.hpp"
#include "platform/engine/physics/Physics2DTypes.hpp"

class b2Joint;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class WheelJoint2D final : public Component {
 public:
  ~WheelJoint2D() override;

  Ref<Rigidbody2D> connectedBody() const { return connectedBody_; }
  void SetConnectedBody(Rigidbody2D* body);
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 local);
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 local);  // also turns autoConfigureConnectedAnchor off
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool value);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool value);

  JointSuspension2D suspension() const { return suspension_; }
  void SetSuspension(JointSuspension2D value);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D value);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool value);

  float jointTranslation() const;  // metres the connected anchor has moved from the anchor along the axis
  float jointLinearSpeed() const;  // m/s along the axis
  float jointSpeed() const;        // degrees per second of the wheel relative to the chassis
  float jointAngle() const;        // degrees
  float motorTorque() const;       // N m the motor applied in the last step
  bool isBuilt() const { return joint_ != nullptr; }
  Rigidbody2D* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  // Physics internals.
  void PrepareStep(float dt);
  void JointLost();
  void ForgetWorld();

 private:
  void Build();
  void DestroyJoint();
  void Rebuild();
  void ApplySpring();

  PhysicsWorld* world_ = nullptr;
  bool registered_ = false;
  b2Joint* joint_ = nullptr;
  bool dirty_ = false;
  bool warned_ = false;
  float lastDt_ = 0.02f;

  Ref<Rigidbody2D> connectedBody_;
  bool hasConnectedBody_ = false;
  Vector2 anchor_;
  Vector2 connectedAnchor_;
  bool autoConfigure_ = true;
  bool connectedAnchorConfigured_ = false;
  bool enableCollision_ = false;
  JointSuspension2D suspension_;
  JointMotor2D motor_;
  bool useMotor_ = false;
};

}  // namespace engine
