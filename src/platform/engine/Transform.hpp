#pragma once
// Position, rotation and scale of a GameObject in its parent's space. z of the position is the drawing depth
// (larger z is drawn further back) and is simply added up the hierarchy. Rotations are Euler degrees; only z
// turns in the plane, x and y rotations mirror (cos of the angle scales y and x), so y = 180 flips a sprite.
//
// World values are cached. The local fields stay public and are written directly everywhere, so caches are
// checked on read: each transform remembers its local values (bit for bit) and when it first saw them (a
// stamp from one counter shared by all transforms, also taken on reparenting). A world value is still good
// while no transform on the way to the root has a newer stamp than the value. Recomputes walk the chain with
// the same formulas and order as an uncached walk, so results are the same bits; what they save is the trig
// (kept per transform with its angles) and the repeated walks of a frame.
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
  friend class GameObject;
  struct Local {  // the local values last seen, the trig of their angles, and since when they are so
    Vector3 position, eulerAngles, scale;
    float cosX = 1, cosY = 1, cosZ = 1, sinZ = 0;
    std::uint64_t since = 0;
  };
  struct World {
    Affine2 matrix;
    Vector3 eulerAngles, scale;
    float z = 0;
    std::uint64_t madeAt = 0;  // 0: never made
    Vector2 point;             // x, y of position(): needs the parent's matrix, so made only when asked
    std::uint64_t pointMadeAt = 0;
  };
  const Local& local() const;
  std::uint64_t NewestAbove() const;  // the newest stamp of the ancestors
  std::uint64_t Newest() const;       // the newest stamp on the way to the root
  static Affine2 MatrixOf(const Local& local);
  const World& world(std::uint64_t newest) const;
  void Reparented();

  GameObject& owner_;
  mutable Local local_;
  mutable World world_;
};

}  // namespace engine
