/*
 * Draws the fork as two baked pictures that slide over each other: the lower one hangs on the
 * axle, the upper one on the steering head. Ends finds both points in local space, and Draw turns
 * both pictures to the line between them, so the fork changes length without being stretched.
 * GetWorldBounds uses the same Ends, which keeps the bounds in step with what is drawn. The
 * pictures are named by the body colour and baked again when BakedPicture calls them stale.
 */
#include "art/ForkDrawable.hpp"

#include <fmt/format.h>

#include <cmath>

#include "art/ArtColor.hpp"
#include "art/ArtMath.hpp"
#include "art/BikeGeometry.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kLine = 0.016f;
// The boxes in local units that the two halves are baked from and drawn into. The shapes and their
// outlines must fit inside: one that reaches out of its box is cut off, so a longer part needs a
// larger box.
constexpr engine::Rect kLowerArea{-0.15f, -0.07f, 0.23f, 0.58f};
constexpr engine::Rect kUpperArea{-0.10f, -0.50f, 0.25f, 0.64f};
constexpr float kStanchion = 0.47f;  // chrome length out of the axle lug
constexpr float kTube = 0.44f;       // fork tube length below the top clamp

}  // namespace

// Later shapes cover earlier ones: the guard goes over the chrome, and the lug over the guard's
// lower end. Of the look it reads just the body colour, which the key in Draw relies on.
void ForkDrawable::BuildLower(ShapeMesh& lower_, const BikeLook& look) {
  const Color dark = Color::Hex(0x1C1F25);
  const Outline line{dark, kLine};
  const Color body = look.body;
  const Color edge = Darken(body, 0.58f);
  // Lower part, axle at the origin, the fork running up +y.
  lower_.AddRoundedRect({-0.021f, 0.0f, 0.042f, kStanchion}, 0.018f,
                        Paint::Along({1, 0}, Color::Hex(0xB7C1CC), Color::Hex(0xFAFCFD)), line);
  lower_.AddLine({0.006f, 0.05f}, {0.006f, kStanchion - 0.02f}, 0.009f, Color::Hex(0xFFFFFF));
  // Brake caliper behind the axle, then the fork guard and the axle lug.
  lower_.AddRoundedRect({-0.125f, -0.03f, 0.06f, 0.09f}, 0.018f, Color::Hex(0xC23B32), line);
  const Vector2 guard[] = {{-0.036f, 0.04f}, {0.034f, 0.02f}, {0.040f, 0.27f}, {0.012f, 0.30f}, {-0.030f, 0.29f}};
  lower_.AddConvex(guard, Paint::Along({1, 0}, Darken(body, 0.1f), Lighten(body, 0.25f)), Outline{edge, kLine});
  lower_.AddLine({0.022f, 0.06f}, {0.026f, 0.25f}, 0.010f, Lighten(body, 0.55f));
  lower_.AddRoundedRect({-0.040f, -0.035f, 0.075f, 0.085f}, 0.022f,
                        Paint::Vertical(Color::Hex(0x4A505A), Color::Hex(0x24272D)), line);
  // The axle is the origin, the point that Draw places on the wheel's centre.
  lower_.AddCircle({0, 0}, 0.022f, Paint::Vertical(Color::Hex(0xE7ECF1), Color::Hex(0x8C97A3)), line, 12);

}

// Built downwards from the head, so that the clamps and the plate keep their place at the chassis
// while the tube's lower end moves along the chrome.
void ForkDrawable::BuildUpper(ShapeMesh& upper_, const BikeLook& look) {
  const Color dark = Color::Hex(0x1C1F25);
  const Outline line{dark, kLine};
  const Color body = look.body;
  const Color edge = Darken(body, 0.58f);
  // Upper part, the top clamp at the origin, the fork running down -y.
  upper_.AddRoundedRect({-0.036f, -kTube, 0.072f, kTube + 0.07f}, 0.02f,
                        Paint::Along({1, 0}, Color::Hex(0x23262C), Color::Hex(0x4C525C)), line);
  upper_.AddLine({0.012f, -kTube + 0.03f}, {0.012f, 0.04f}, 0.011f, Color::Hex(0x7D8591));
  upper_.AddRoundedRect({-0.040f, -kTube - 0.012f, 0.080f, 0.03f}, 0.01f, Color::Hex(0x3A3F47), line);
  // Triple clamps.
  upper_.AddRoundedRect({-0.07f, -0.13f, 0.12f, 0.045f}, 0.012f,
                        Paint::Vertical(Color::Hex(0xC9D1DA), Color::Hex(0x7F8A96)), line);
  upper_.AddRoundedRect({-0.07f, -0.01f, 0.12f, 0.04f}, 0.012f,
                        Paint::Vertical(Color::Hex(0xC9D1DA), Color::Hex(0x7F8A96)), line);
  // Front number plate on the clamps, leaning with the fork.
  const Vector2 plate[] = {{0.03f, 0.10f}, {0.09f, 0.085f}, {0.125f, -0.05f}, {0.10f, -0.135f},
                           {0.05f, -0.15f}, {0.035f, -0.04f}};
  upper_.AddPolygon(plate, Paint::Along({1, 0}, Darken(body, 0.05f), Lighten(body, 0.22f)), Outline{edge, kLine});
  upper_.AddLine({0.098f, 0.065f}, {0.115f, -0.05f}, 0.012f, Lighten(body, 0.55f));
}

void ForkDrawable::Ends(Vector2& axle, Vector2& head) const {
  engine::Transform& self = gameObject()->transform();
  // Without a wheel the axle is this object's own origin.
  axle = {};
  if (engine::GameObject* w = wheel.get()) axle = self.InverseTransformPoint(w->transform().position());
  // The steering head is fixed to the chassis (the parent); without one the rest pose is assumed.
  if (engine::Transform* parent = self.parent())
    head = self.InverseTransformPoint(parent->TransformPoint(BikeGeometry::kSteeringHead));
  else
    head = axle + (BikeGeometry::kSteeringHead - BikeGeometry::kFrontAxle);
}

void ForkDrawable::Draw(engine::RenderContext& context) {
  // The keys are formatted again only after the look has changed, not on each frame. They hold the
  // body colour alone; a builder that used another field of the look would need it in the key as
  // well.
  if (lowerKey_.empty() || !(keyed_ == look)) {
    lowerKey_ = fmt::format("fork-lower-{:08x}", engine::PackRGBA(look.body));
    upperKey_ = fmt::format("fork-upper-{:08x}", engine::PackRGBA(look.body));
    keyed_ = look;
  }
  Vector2 axle, head;
  Ends(axle, head);
  Vector2 d = head - axle;
  // With axle and head on the same spot there is no direction to take an angle from, so the rest
  // pose gives it.
  if (d.sqrMagnitude() < 1e-8f) d = BikeGeometry::kSteeringHead - BikeGeometry::kFrontAxle;
  // The halves are built along y while atan2 measures from x, hence the 90 degrees: a head
  // straight above the axle gives 0, one up and to the left at equal distances gives 45.
  const float degrees = std::atan2(d.y, d.x) * engine::kRad2Deg - 90.0f;
  // The bake functions capture this copy and so do not depend on this object.
  const BikeLook l = look;
  context.PushTransform(Placement(axle, degrees));
  if (lower_.Stale(context, lowerKey_, kLowerArea))
    lower_.Rebake(context, lowerKey_, kLowerArea, [l](ShapeMesh& m) { BuildLower(m, l); });
  lower_.Draw(context, kLowerArea);
  context.PopTransform();
  // The same angle but the other end. The tube comes second and hides the top of the chrome; with
  // 0.47 of chrome and 0.44 of tube, ends 0.70 apart leave an overlap of 0.21.
  context.PushTransform(Placement(head, degrees));
  if (upper_.Stale(context, upperKey_, kUpperArea))
    upper_.Rebake(context, upperKey_, kUpperArea, [l](ShapeMesh& m) { BuildUpper(m, l); });
  upper_.Draw(context, kUpperArea);
  context.PopTransform();
}

bool ForkDrawable::GetWorldBounds(engine::Rect& bounds) const {
  Vector2 axle, head;
  Ends(axle, head);
  // The plate's farthest corner, at (0.10, -0.135), is about 0.17 from the head, so a margin of
  // 0.2 holds it at whatever angle the fork stands.
  const float x0 = std::min(axle.x, head.x) - 0.2f, x1 = std::max(axle.x, head.x) + 0.2f;
  const float y0 = std::min(axle.y, head.y) - 0.2f, y1 = std::max(axle.y, head.y) + 0.2f;
  bounds = BoxThrough(gameObject()->transform().LocalToWorld(), {x0, y0, x1 - x0, y1 - y0});
  return true;
}

}  // namespace game
