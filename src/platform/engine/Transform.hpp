#pragma once
// Position, rotation and scale of a GameObject in its parent's space. z of the position is the drawing depth
// (larger z is drawn further back) and is simply added up the hierarchy. Rotations are Euler degrees; only z
// turns in the plane, x and y rotations mirror (cos of the angle scales y and x), so y = 180 flips a sprite.
//
// World values are cached. The local fields stay public and are written directly everywhere, so a cache is
// checked on read: it remembers the local values (bit for bit) and the parent's world version it was made
// from. Any recompute takes a new version from one counter shared by all transforms, so a version seen
// never matches after a parent changes, is reparented or is a different object at the same address. The
// recompute walks the chain with the same formulas and order as an uncached walk, so results are the same
// bits; what it saves is the trig (cached per transform by its angles) and the repeat walks of a frame.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Math.hpp"

namespace engine {

class GameObject;

// 2D affine matrix [a c tx; b d ty].
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine2 Inverse() const;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vector3 localPosition;
  Vector3 localEulerAngles;
  Vector3 localScale = Vector3::one();

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;
  Transform* root();
  // Reparenting keeps the world position unless worldPositionStays is false. nullptr makes it a scene root.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // Finds a child by name, or a descendant by a path "a/b/c".
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform& other) const;

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 world);
  Vector3 lossyScale() const;

  Vector2 right() const;          // world direction of local +x
  Vector2 up() const;             // world direction of local +y
  void Translate(Vector3 delta);  // in world space
  void Rotate(Vector3 eulerDelta);

  Affine2 LocalMatrix() const;
  Affine2 LocalToWorld() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

 private:
  struct Turn {  // trig of the local angles, valid for `angles`
    Vector3 angles;
    float cosX = 1, cosY = 1, cosZ = 1, sinZ = 0;
    bool made = false;
  };
  struct World {  // world values, valid for the local values and parent version they were made from
    Vector3 position, eulerAngles, scale;
    Vector3 fromPosition, fromEulerAngles, fromScale;
    Affine2 matrix;
    std::uint64_t parentVersion = 0;
    std::uint64_t version = 0;  // 0: never made
  };
  const Turn& turn() const;
  const World& world() const;

  GameObject& owner_;
  mutable Turn turn_;
  mutable World world_;
};

}  // namespace engine
