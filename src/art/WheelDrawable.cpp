/*
 * Shows a wheel as a baked picture instead of drawing its mesh every frame. Draw derives a key
 * from radius, side and rim colour, asks the picture whether it is stale for that key, and has
 * BuildMesh fill a new one if so. Area supplies the square used for baking, drawing and world
 * bounds, so the three agree.
 */
#include "art/WheelDrawable.hpp"

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "art/ArtMath.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

// The picture covers a little more than the tyre so its soft edge is not cut.
constexpr float kMargin = 1.04f;

Vector2 Polar(float r, float radians) { return {r * std::cos(radians), r * std::sin(radians)}; }

}  // namespace

// Every size is a multiple of k, so a radius of 0.65 gives k = 2 and doubles each part. Shapes
// added later lie over earlier ones, which makes the order of the calls part of the picture.
void WheelDrawable::BuildMesh(ShapeMesh& mesh, float R, bool front, Color rim) {
  const float k = R / 0.325f;  // proportions were set for the standard wheel
  const Color tyre = Color::Hex(0x1F2128), tyreEdge = Color::Hex(0x0E0F13), wall = Color::Hex(0x393C45);
  const float rimOuter = 0.226f * k, tyreBody = 0.298f * k;

  // Knobs first so the tyre body's soft edge lies over their roots.
  const int knobs = 20;
  for (int i = 0; i < knobs; ++i) {
    // Twenty knobs stand 18 degrees apart. The half width is 9 * 0.55 = 4.95 degrees at the root
    // and 80% of that at the tip, so the sides taper outwards.
    const float a = 2.0f * engine::kPi * static_cast<float>(i) / knobs;
    const float w = engine::kPi / knobs * 0.55f;
    const Vector2 knob[4] = {Polar(tyreBody - 0.01f * k, a - w), Polar(R, a - w * 0.8f), Polar(R, a + w * 0.8f),
                             Polar(tyreBody - 0.01f * k, a + w)};
    mesh.AddConvex(knob, tyreEdge);
  }
  mesh.AddRing({}, rimOuter, tyreBody, tyre, 48);
  // Sidewall: a lighter groove and the bead against the rim.
  mesh.AddRing({}, tyreBody - 0.024f * k, tyreBody - 0.016f * k, wall, 48);
  mesh.AddRing({}, rimOuter, rimOuter + 0.012f * k, Color::Hex(0x2A2C33), 48);
  // Rim: bright band with a dark inner lip.
  mesh.AddRing({}, rimOuter - 0.026f * k, rimOuter, rim, 48);
  mesh.AddRing({}, rimOuter - 0.030f * k, rimOuter - 0.024f * k, Color::Hex(0x66707B), 48);
  mesh.AddRing({}, rimOuter - 0.012f * k, rimOuter - 0.007f * k, Color::Lerp(rim, Color::white(), 0.6f), 48);

  // Spokes cross from the hub flanges to the rim.
  const float hub = 0.050f * k, spokeEnd = rimOuter - 0.027f * k;
  // Keep this even: neighbours twist in opposite directions, and an odd count would leave the last
  // and first spokes leaning the same way.
  const int spokes = 16;
  for (int i = 0; i < spokes; ++i) {
    const float a = 2.0f * engine::kPi * static_cast<float>(i) / spokes;
    // 0.42 radians is about 24 degrees, a little more than the 22.5 between spokes, so each pair
    // crosses just before the rim.
    const float twist = (i % 2 == 0 ? 1.0f : -1.0f) * 0.42f;
    mesh.AddLine(Polar(hub * 0.8f, a), Polar(spokeEnd, a + twist), 0.0075f * k, Color::Hex(0xB9C1CB));
  }

  if (front) {
    // Brake disc with drilled holes and its carrier.
    mesh.AddRing({}, 0.078f * k, 0.118f * k, Color::Hex(0xA3ACB6), 40);
    mesh.AddRing({}, 0.112f * k, 0.118f * k, Color::Hex(0x6E7782), 40);
    for (int i = 0; i < 8; ++i)
      mesh.AddCircle(Polar(0.098f * k, 2.0f * engine::kPi * static_cast<float>(i) / 8), 0.0085f * k,
                     Color::Hex(0x5A626C), {}, 10);
  } else {
    // Sprocket: a toothed disc with lightening holes.
    std::vector<Vector2> teeth;
    // Each tooth adds four points in rising angle, from -0.55w to +0.55w. The next tooth starts at
    // 1.45w, so the outline never doubles back on itself.
    const int n = 28;
    for (int i = 0; i < n; ++i) {
      const float a = 2.0f * engine::kPi * static_cast<float>(i) / n;
      const float w = engine::kPi / n;
      teeth.push_back(Polar(0.096f * k, a - w * 0.55f));
      teeth.push_back(Polar(0.110f * k, a - w * 0.2f));
      teeth.push_back(Polar(0.110f * k, a + w * 0.2f));
      teeth.push_back(Polar(0.096f * k, a + w * 0.55f));
    }
    mesh.AddPolygon(teeth, Color::Hex(0x4B5059), Outline{Color::Hex(0x2A2D33), 0.004f * k});
    // The holes reach in to 0.043k, and the hub of radius 0.050k drawn afterwards covers their
    // inner edges.
    for (int i = 0; i < 5; ++i)
      mesh.AddCircle(Polar(0.062f * k, 2.0f * engine::kPi * static_cast<float>(i) / 5 + 0.3f), 0.019f * k,
                     Color::Hex(0x2C2F36), {}, 14);
  }
  // Hub and axle nut.
  mesh.AddCircle({}, hub, Paint::Vertical(Color::Hex(0xE6EBF0), Color::Hex(0x9AA4AF)),
                 Outline{Color::Hex(0x505862), 0.008f * k}, 24);
  mesh.AddCircle({}, 0.021f * k, Color::Hex(0x3A3F47), {}, 14);
  mesh.AddCircle({0.004f * k, 0.006f * k}, 0.007f * k, Color::Hex(0x8C96A1), {}, 8);
}

// A radius of 0.325 gives a half side of 0.338, centred on the axle.
engine::Rect WheelDrawable::Area(float radius) {
  const float half = radius * kMargin;
  return {-half, -half, 2 * half, 2 * half};
}

void WheelDrawable::Draw(engine::RenderContext& context) {
  if (radius <= 0) return;
  // The string is formatted again only when an input has changed; the empty test covers the first
  // draw. A radius of 0.325 enters the key as 325. Anything new that BuildMesh depends on must
  // join both this comparison and the key, or a picture of the old look would be kept.
  if (key_.empty() || keyedRadius_ != radius || keyedFront_ != front || !(keyedRim_ == rimColor)) {
    key_ = fmt::format("wheel-{}-{}-{:08x}", static_cast<int>(std::lround(radius * 1000.0f)), front ? "front" : "rear",
                       engine::PackRGBA(rimColor));
    keyedRadius_ = radius;
    keyedFront_ = front;
    keyedRim_ = rimColor;
  }
  const engine::Rect area = Area(radius);
  if (picture_.Stale(context, key_, area)) {
    // Copies go into the callback, so it does not depend on this object's members.
    const float r = radius;
    const bool f = front;
    const Color rim = rimColor;
    picture_.Rebake(context, key_, area, [r, f, rim](ShapeMesh& m) { BuildMesh(m, r, f, rim); });
  }
  picture_.Draw(context, area);
}

bool WheelDrawable::GetWorldBounds(engine::Rect& bounds) const {
  bounds = BoxThrough(gameObject()->transform().LocalToWorld(), Area(radius));
  return true;
}

}  // namespace game
