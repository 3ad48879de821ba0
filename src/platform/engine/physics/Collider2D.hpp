#pragma once
// Base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or its parents (a
// child's collider joins the parent's body with the child's placement relative to it); without one it is
// static. It is in the simulation while enabled and active. Changing a field rebuilds its shapes at once;
// moving, scaling or re-parenting its object is picked up before the next step. Its object's layer (0..31)
// decides what it meets (Physics2D::IgnoreLayerCollision).
//
// Contact callbacks (OnCollision*2D, OnTrigger*2D) go to every component of the collider's object and of its
// body's object, once per entry of a collider pair; disabled components get them too, so a callback can
// switch its component back on.
// Stay is not sent while every body of the pair sleeps; Exit is not sent to a side whose partner was destroyed.
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Transform.hpp"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);
  float friction() const { return friction_; }
  void SetFriction(float value);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float value);
  float density() const { return density_; }  // kg/m^2; counts only for bodies using auto mass
  void SetDensity(float value);
  Vector2 offset() const { return offset_; }  // in the object's local space
  void SetOffset(Vector2 value);

  Rigidbody2D* attachedRigidbody() const { return host_; }
  // True when the world point lies inside this collider's shapes (edges contain nothing).
  bool OverlapPoint(Vector2 worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;

  // Physics internals.
  // One Box2D shape in the frame of the body (or of the static collider's own object).
  struct Shape {
    enum class Kind { Circle, Polygon, Chain };
    Kind kind = Kind::Circle;
    Vector2 center;               // circle centre
    float radius = 0;             // circle radius, or rounding of a polygon
    std::vector<Vector2> points;  // convex polygon (<= 8 points) or open chain
  };
  // Appends the shapes as seen through `toFrame` (object space -> body frame).
  virtual void BuildShapes(const Affine2& toFrame, std::vector<Shape>& out) const = 0;

  // Follows moves, re-parenting and layer changes of the object; called before every step.
  void Sync();
  void Rebuild();
  void Refilter();
  void DetachFromHost();
  void FixtureLost(b2Fixture* fixture);
  void ForgetWorld();
  Rigidbody2D* FindHost() const;
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  int layer() const { return layer_; }

 protected:
  Collider2D() = default;
  // Called by the setters of subclasses: rebuilds the shapes if they exist.
  void ShapeChanged();

 private:
  void Build();
  void Unbuild();
  bool AncestryChanged() const;
  void RememberAncestry();
  // Local placements of the object and its ancestors, to see cheaply that a static collider has not moved.
  struct Placement {
    Vector3 position, euler, scale;
    bool operator==(const Placement&) const = default;
  };
  bool PlacementChanged() const;
  void RememberPlacement();
  int ObjectLayer() const;

  PhysicsWorld* world_ = nullptr;
  bool registered_ = false;
  bool built_ = false;
  bool building_ = false;  // creating the host's body adopts colliders below it; this one is on its way
  Rigidbody2D* host_ = nullptr;
  b2Body* staticBody_ = nullptr;  // own body when no Rigidbody2D hosts the collider
  std::vector<b2Fixture*> fixtures_;
  std::vector<const GameObject*> ancestry_;
  std::vector<Placement> placement_;
  Affine2 builtRelative_;
  Affine2 builtWorld_;  // static colliders: the object's matrix when placed
  int layer_ = 0;
  int rawLayer_ = 0;  // the object's layer as it was set, in range or not

  bool isTrigger_ = false;
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
  float density_ = 1.0f;
  Vector2 offset_;
};

}  // namespace engine
