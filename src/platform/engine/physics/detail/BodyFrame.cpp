/*
 * Converts between transforms, which may be scaled, mirrored and nested, and body poses, which
 * have just a position and an angle. Reading takes the angle from the world x axis, Relative
 * expresses a descendant in the unscaled body frame, and Write turns and moves a transform to
 * match a pose.
 */
#include "platform/engine/physics/detail/BodyFrame.hpp"

#include <cmath>

namespace engine::detail {
namespace {

float AxisAngle(const Affine2& m) {
  if (std::fabs(m.a) + std::fabs(m.b) > 1e-12f) return std::atan2(m.b, m.a);
  // A zero x scale leaves only the y axis to read the turn from.
  if (std::fabs(m.c) + std::fabs(m.d) > 1e-12f) return std::atan2(-m.c, m.d);
  return 0.0f;
}

float WrapDegrees(float degrees) {
  float z = std::fmod(degrees, 360.0f);
  if (z < 0) z += 360.0f;
  // A tiny negative angle plus 360 rounds to exactly 360 in float; this brings it back to 0.
  if (z >= 360.0f) z -= 360.0f;
  return z;
}

bool Close(float a, float b) {
  // Absolute below 1, relative above: values near 1000 may differ by about 0.01.
  return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
}

}  // namespace

BodyPose BodyFrame::FromMatrix(const Affine2& world) { return {{world.tx, world.ty}, AxisAngle(world)}; }

BodyPose BodyFrame::Read(const Transform& transform) { return FromMatrix(transform.LocalToWorld()); }

Affine2 BodyFrame::Relative(const Transform& host, const Transform& target) {
  Affine2 hostWorld = host.LocalToWorld();
  float phi = AxisAngle(hostWorld);
  float cs = std::cos(phi), sn = std::sin(phi);
  Affine2 unturn{cs, -sn, sn, cs, 0, 0};
  Affine2 linear = hostWorld;
  linear.tx = linear.ty = 0;
  // Multiplying the local matrices up to the host keeps far-away worlds from rounding the offsets.
  Affine2 chain;
  const Transform* t = &target;
  for (; t && t != &host; t = t->parent()) chain = t->LocalMatrix() * chain;
  if (!t) {
    BodyPose frame = FromMatrix(hostWorld);
    Affine2 placed{cs, sn, -sn, cs, frame.position.x, frame.position.y};
    return placed.Inverse() * target.LocalToWorld();
  }
  // Applies the host's scale and turn, then takes the turn back out. For a host turned 90 degrees
  // at scale 2, a child at (1, 0) goes to (0, 2) and then (2, 0).
  return unturn * linear * chain;
}

void BodyFrame::Write(Transform& transform, const BodyPose& pose) {
  float now = AxisAngle(transform.LocalToWorld()) * kRad2Deg;
  // Adding just the difference to the local angle avoids having to undo the parents' rotation.
  float turn = Mathf::DeltaAngle(now, pose.angle * kRad2Deg);
  // Under a mirrored parent a larger local angle turns the other way.
  if (Transform* parent = transform.parent()) {
    Affine2 p = parent->LocalToWorld();
    if (p.a * p.d - p.b * p.c < 0) turn = -turn;
  }
  transform.localEulerAngles.z = WrapDegrees(transform.localEulerAngles.z + turn);
  float depth = transform.position().z;
  transform.SetPosition({pose.position.x, pose.position.y, depth});
}

bool BodyFrame::Same(const Affine2& a, const Affine2& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

bool BodyFrame::Near(const Affine2& a, const Affine2& b) {
  return Close(a.a, b.a) && Close(a.b, b.b) && Close(a.c, b.c) && Close(a.d, b.d) && Close(a.tx, b.tx) &&
         Close(a.ty, b.ty);
}

}  // namespace engine::detail
