/*
 * Draws the arm from a picture baked at its own length, with the pivot at the origin and the axle
 * on +x. Each draw refreshes the key if the length changed, rebakes a stale picture, then turns
 * and stretches it to reach the wheel. Wheel movement changes only the transform, so it needs no
 * new bake.
 */
#include "art/SwingArmDrawable.hpp"

#include <fmt/format.h>

#include <cmath>

#include "art/ArtMath.hpp"
#include "art/BikeGeometry.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace game {

using engine::Color;
using engine::Vector2;

SwingArmDrawable::SwingArmDrawable()
    : length((BikeGeometry::kRearAxle - BikeGeometry::kSwingArmPivot).magnitude()) {}

engine::Rect SwingArmDrawable::Area() const { return {-0.08f, -0.13f, length + 0.14f, 0.26f}; }

void SwingArmDrawable::BuildMesh(ShapeMesh& mesh_, float length) {
  const float L = length;
  const Color dark = Color::Hex(0x1C1F25);
  const Outline line{dark, 0.016f};
  // Chain runs from the engine sprocket to the rear sprocket (radius about 0.1).
  mesh_.AddLine({0.08f, 0.045f}, {L, 0.103f}, 0.016f, Color::Hex(0x3A3D44));
  mesh_.AddLine({0.08f, -0.04f}, {L, -0.103f}, 0.016f, Color::Hex(0x3A3D44));
  // The beam stops 0.02 short of the axle, where the adjuster block covers its end.
  const Vector2 beam[] = {{-0.03f, 0.055f}, {L - 0.02f, 0.034f}, {L - 0.02f, -0.034f}, {-0.03f, -0.06f}};
  mesh_.AddConvex(beam, Paint::Vertical(Color::Hex(0xDCE2E8), Color::Hex(0x8A95A1)), line);
  mesh_.AddLine({0.02f, 0.03f}, {L - 0.06f, 0.018f}, 0.012f, Color::Hex(0xF4F7FA));
  mesh_.AddLine({0.05f, -0.035f}, {L - 0.08f, -0.022f}, 0.01f, Color::Hex(0x6F7A86));
  // Chain slider at the front, adjuster block and axle nut at the back.
  mesh_.AddRoundedRect({0.04f, 0.035f, 0.16f, 0.03f}, 0.012f, Color::Hex(0x2A2C31), line);
  mesh_.AddRoundedRect({L - 0.075f, -0.036f, 0.10f, 0.072f}, 0.014f,
                       Paint::Vertical(Color::Hex(0x5A616B), Color::Hex(0x30353C)), line);
  mesh_.AddCircle({L, 0}, 0.022f, Paint::Vertical(Color::Hex(0xE7ECF1), Color::Hex(0x8C97A3)), line, 12);
}

void SwingArmDrawable::Draw(engine::RenderContext& context) {
  // Also protects the division by length below.
  if (length <= 0) return;
  if (keyedLength_ != length) {
    // Rounded to thousandths: 0.5234 gives "swingarm-523".
    key_ = fmt::format("swingarm-{}", static_cast<int>(std::lround(length * 1000.0f)));
    keyedLength_ = length;
  }
  const engine::Rect area = Area();
  auto draw = [&] {
    if (picture_.Stale(context, key_, area)) {
      const float L = length;
      picture_.Rebake(context, key_, area, [L](ShapeMesh& m) { BuildMesh(m, L); });
    }
    picture_.Draw(context, area);
  };
  if (engine::GameObject* w = wheel.get()) {
    const Vector2 p = gameObject()->transform().InverseTransformPoint(w->transform().position());
    const float reach = p.magnitude();
    // A wheel on the pivot gives no direction, so the arm falls back to its rest pose.
    if (reach > 1e-4f) {
      // With length 0.5 and the wheel at (0.48, 0.36), reach is 0.6 and k 1.2, so (0.5, 0) lands
      // on the wheel while the thickness stays unscaled.
      const float k = reach / length, c = p.x / reach, s = p.y / reach;
      // Turned towards the axle and stretched along the arm only.
      context.PushTransform({c * k, s * k, -s, c, 0, 0});
      draw();
      context.PopTransform();
      return;
    }
  }
  draw();
}

bool SwingArmDrawable::GetWorldBounds(engine::Rect& bounds) const {
  // A square around the pivot, since the wheel may turn the arm any way.
  const float r = length + 0.15f;
  bounds = BoxThrough(gameObject()->transform().LocalToWorld(), {-r, -r, 2 * r, 2 * r});
  return true;
}

}  // namespace game
