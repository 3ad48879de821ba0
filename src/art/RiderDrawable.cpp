/*
 * Builds the rider as two flat meshes, one for the parts in front of the bike and one for those
 * behind it. Refresh solves the pose into joints, makes a colour kit for each side and lets the
 * Add helpers append shapes, where later shapes cover earlier ones. Drawing and the mesh getters
 * go through Refresh, so a change to the pose or look is picked up on the next use. The bounds
 * come from a fixed box and need no mesh.
 */
#include "art/RiderDrawable.hpp"

#include <cmath>

#include "art/ArtColor.hpp"
#include "art/ArtMath.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kLine = 0.016f;

struct Kit {
  Color jersey, jerseyShade, jerseyShine, accent, pants, pantsShade, pantsPatch, glove, boot, bootShade, sole,
      helmet, helmetShade, stripe, visor, outline;
};

// Shades are worked out from the look's few colours, and pantsShade and pantsPatch build on
// k.pants, so that one has to be set first.
Kit MakeKit(const BikeLook& look, bool far) {
  Kit k;
  k.jersey = look.jersey;
  k.jerseyShade = Darken(look.jersey, 0.22f);
  k.jerseyShine = Lighten(look.jersey, 0.30f);
  k.accent = look.accent;
  k.pants = Mix(look.jersey, Color::Hex(0x20232E), 0.62f);
  k.pantsShade = Darken(k.pants, 0.25f);
  k.pantsPatch = Lighten(k.pants, 0.35f);
  k.glove = look.accent;
  k.boot = Color::Hex(0xF2F4F7);
  k.bootShade = Color::Hex(0xB9C1CB);
  k.sole = Color::Hex(0x23252B);
  k.helmet = look.helmet;
  k.helmetShade = Darken(look.helmet, 0.18f);
  // A stripe in the helmet's own colour would vanish on the shell, so the accent steps in when
  // body and helmet match. The visor does the same with the jersey colour.
  k.stripe = look.body == look.helmet ? look.accent : look.body;
  k.visor = look.jersey == look.helmet ? look.accent : look.jersey;
  k.outline = Color::Hex(0x1C1F2A);
  // The list holds the colours that AddArm and AddLeg take from the kit. Helmet, stripe and visor
  // are missing because the head is drawn with the near kit only. A new limb colour has to be
  // added here to be darkened.
  if (far) {
    // The far side is in the bike's shadow.
    for (Color* c : {&k.jersey, &k.jerseyShade, &k.jerseyShine, &k.accent, &k.pants, &k.pantsShade, &k.pantsPatch,
                     &k.glove, &k.boot, &k.bootShade, &k.sole})
      *c = Darken(*c, 0.24f);
  }
  return k;
}

// A frame at `origin` whose +y runs along `up` and +x to its right (forward for an upright rider).
engine::Affine2 Frame(Vector2 origin, Vector2 up) { return {up.y, -up.x, up.x, up.y, origin.x, origin.y}; }

// Works from the forearm up and then out to the glove, so the upper arm covers the elbow joint and
// the glove covers the end of the sleeve.
void AddArm(ShapeMesh& m, const Kit& k, Vector2 shoulder, Vector2 elbow, Vector2 hand) {
  const Outline line{k.outline, kLine};
  m.ResetTransform();
  const Vector2 fore = (hand - elbow).normalized();
  // Stopping 0.045 short of the hand keeps the wrist inside the glove's 0.05 radius, so no gap
  // opens between them.
  const Vector2 wrist = hand - fore * 0.045f;
  m.AddCapsule(elbow, wrist, 0.05f, 0.043f, Paint::Along(fore, k.jersey, k.jerseyShade), line);
  m.AddCapsule(shoulder, elbow, 0.063f, 0.052f, Paint::Vertical(k.jerseyShine, k.jersey), line);
  // Sleeve stripe and cuff.
  m.AddLine(Vector2::Lerp(shoulder, elbow, 0.2f), Vector2::Lerp(shoulder, elbow, 0.85f), 0.018f, k.accent);
  m.AddLine(wrist - fore * 0.022f, wrist + fore * 0.004f, 0.09f, k.accent);
  // Glove with its knuckle pad.
  m.AddCircle(hand, 0.05f, Paint::Vertical(Lighten(k.glove, 0.15f), Darken(k.glove, 0.15f)), line);
  m.AddCircle(hand + fore * 0.012f + Vector2{0, 0.014f}, 0.022f, Lighten(k.glove, 0.35f), {}, 6);
}

void AddLeg(ShapeMesh& m, const Kit& k, Vector2 hip, Vector2 knee, Vector2 ankle, Vector2 footDir) {
  const Outline line{k.outline, kLine};
  m.ResetTransform();
  const Vector2 shin = (ankle - knee).normalized();
  // Boot: upper, then the foot with its sole.
  const Vector2 bootTop = knee + shin * 0.10f;
  m.AddCapsule(bootTop, ankle, 0.078f, 0.07f, Paint::Along({-shin.y, shin.x}, k.boot, k.bootShade), line);
  const Vector2 up{-footDir.y, footDir.x};
  // Foot points are given relative to the ankle, with +x towards the toes and +y a quarter turn to
  // the left of it. With footDir (1, 0) the toe lies up to 0.185 ahead and the sole 0.058 below.
  m.SetTransform({footDir.x, footDir.y, up.x, up.y, ankle.x, ankle.y});
  const Vector2 foot[] = {{-0.075f, -0.055f}, {-0.08f, 0.03f}, {0.03f, 0.05f}, {0.13f, 0.012f},
                          {0.185f, -0.02f},   {0.18f, -0.058f}};
  m.AddConvex(foot, Paint::Vertical(k.boot, k.bootShade), line);
  const Vector2 sole[] = {{-0.078f, -0.058f}, {0.182f, -0.058f}, {0.18f, -0.03f}, {-0.078f, -0.03f}};
  m.AddConvex(sole, k.sole, {}, false);
  // The straps and thigh use joint positions in the rider's space, so the foot's frame must be
  // dropped first.
  m.ResetTransform();
  for (int i = 0; i < 3; ++i) {
    // Three boot straps, at 0.15, 0.45 and 0.75 of the way down to the ankle.
    const Vector2 c = Vector2::Lerp(bootTop, ankle, 0.15f + 0.3f * static_cast<float>(i));
    const Vector2 across{shin.y, -shin.x};
    m.AddLine(c - across * 0.07f, c + across * 0.06f, 0.014f, Color::Hex(0x8C96A1));
  }
  // Thigh over the boot top, knee guard.
  m.AddCapsule(hip, knee, 0.105f, 0.08f, Paint::Vertical(k.pants, k.pantsShade), line);
  // Left without an outline so that it paints over the thigh's line below the knee, and the leg
  // runs on into the boot unbroken.
  m.AddCapsule(knee, bootTop, 0.075f, 0.07f, k.pants);
  const Vector2 thigh = (knee - hip).normalized();
  m.AddCapsule(knee - thigh * 0.05f, knee + shin * 0.05f, 0.058f, 0.055f, k.pantsPatch);
  m.AddLine(Vector2::Lerp(hip, knee, 0.15f), Vector2::Lerp(hip, knee, 0.75f), 0.02f, k.pantsPatch);
}

void AddBody(ShapeMesh& m, const Kit& k, const RiderJoints& j) {
  const Outline line{k.outline, kLine};
  // Seat of the pants, then the jersey over it.
  m.ResetTransform();
  m.AddCircle(j.hip + Vector2{-0.02f, -0.005f}, 0.118f, k.pants, line);
  // From here points are measured from the hip, with y along the spine and x towards the chest, so
  // the jersey leans with the torso.
  m.SetTransform(Frame(j.hip, j.torsoDir));
  const Vector2 torso[] = {{-0.125f, -0.03f}, {-0.145f, 0.18f}, {-0.14f, 0.40f}, {-0.10f, 0.535f},
                           {0.0f, 0.585f},    {0.10f, 0.56f},   {0.165f, 0.45f}, {0.175f, 0.30f},
                           {0.14f, 0.10f},    {0.10f, -0.05f},  {0.0f, -0.075f}};
  m.AddConvex(torso, Paint::Along({1, 0}, k.jerseyShade, k.jerseyShine), line);
  const Vector2 band[] = {{-0.142f, 0.22f}, {0.168f, 0.25f}, {0.172f, 0.31f}, {-0.142f, 0.29f}};
  m.AddConvex(band, k.accent, {}, true);
  const Vector2 hem[] = {{-0.12f, -0.02f}, {0.105f, -0.03f}, {0.12f, 0.02f}, {-0.125f, 0.03f}};
  m.AddConvex(hem, k.jerseyShade, {}, false);
  m.ResetTransform();
}

void AddHead(ShapeMesh& m, const Kit& k, const RiderJoints& j) {
  const Outline line{k.outline, kLine};
  m.ResetTransform();
  m.AddCapsule(j.shoulder, j.shoulder + j.headDir * 0.09f, 0.07f, 0.06f, k.jerseyShade);
  // Drawn at a 0.145 m helmet and scaled to the skeleton's.
  const float r = 0.145f;
  // Frame takes its scale from the length of the vector, so stretching headDir resizes the whole
  // head. A point 0.145 from the centre lands exactly kHelmet away from j.head.
  m.SetTransform(Frame(j.head, j.headDir * (RiderSkeleton::kHelmet / r)));
  // Chin bar, then the shell over it.
  const Vector2 chin[] = {{0.02f, -0.15f}, {0.13f, -0.15f}, {0.20f, -0.10f}, {0.19f, -0.03f}, {0.06f, 0.0f}};
  m.AddConvex(chin, Paint::Vertical(k.helmet, k.helmetShade), line);
  m.AddLine({0.12f, -0.125f}, {0.175f, -0.085f}, 0.014f, Color::Hex(0x2A2D35));
  m.AddCircle({0, 0}, r, Paint::Vertical(Lighten(k.helmet, 0.12f), k.helmetShade), line, 14);
  // Stripe over the crown and the goggle strap.
  // A stroke, not a polygon: the rider is rebuilt every frame of an animation and must not triangulate.
  const Vector2 stripe[] = {{-0.118f, 0.055f}, {-0.06f, 0.105f}, {0.03f, 0.118f}, {0.105f, 0.092f}};
  m.AddStroke(stripe, 0.034f, k.stripe);
  m.AddLine({-0.14f, 0.0f}, {0.09f, 0.015f}, 0.03f, k.accent);
  // Goggles: frame, lens, shine.
  m.AddRoundedRect({0.065f, -0.035f, 0.115f, 0.085f}, 0.03f, Color::Hex(0x22252D));
  m.AddRoundedRect({0.085f, -0.018f, 0.08f, 0.052f}, 0.02f,
                   Paint::Vertical(Color::Hex(0x9FE0FF), Color::Hex(0x2F5D9A)));
  m.AddLine({0.11f, 0.02f}, {0.145f, 0.0f}, 0.011f, Color::Hex(0xFFFFFF));
  // Visor peak.
  const Vector2 peak[] = {{0.0f, 0.135f}, {0.12f, 0.115f}, {0.25f, 0.10f}, {0.27f, 0.08f}, {0.14f, 0.065f},
                          {0.03f, 0.085f}};
  m.AddConvex(peak, Paint::Vertical(Lighten(k.visor, 0.15f), Darken(k.visor, 0.15f)), line);
  m.ResetTransform();
}

}  // namespace

void RiderDrawable::Refresh() {
  // Callers write pose and look directly without any notice, so changes are found by comparing
  // with the copies kept from the last build. hasMesh_ forces the first build, when those copies
  // mean nothing yet.
  if (hasMesh_ && built_ == pose && builtLook_ == look) return;
  const RiderJoints j = RiderSkeleton::Solve(pose);
  const Kit nearKit = MakeKit(look, false), farKit = MakeKit(look, true);
  // The value may lie between 0 and 1 and is cut at the middle: 0.4 keeps the far leg behind the
  // bike, 0.6 brings it in front.
  const bool farLegFront = pose.farLegFront >= 0.5f;
  near_.Clear();
  far_.Clear();
  near_.SetEdges(ShapeMesh::Edges::outlines);
  far_.SetEdges(ShapeMesh::Edges::outlines);
  AddArm(far_, farKit, j.shoulder, j.farElbow, j.farHand);
  if (!farLegFront) AddLeg(far_, farKit, j.hip, j.farKnee, j.farAnkle, j.farFootDir);
  // A leg crossed over stays a shade darker than the near one, so the two read apart.
  if (farLegFront) AddLeg(near_, MakeKit(look, false), j.hip, j.farKnee, j.farAnkle, j.farFootDir);
  // The order decides what covers what: a crossed-over far leg is already in, then come body,
  // head, near leg and near arm, so the near limbs lie over the torso.
  AddBody(near_, nearKit, j);
  AddHead(near_, nearKit, j);
  AddLeg(near_, nearKit, j.hip, j.nearKnee, j.nearAnkle, j.nearFootDir);
  AddArm(near_, nearKit, j.shoulder, j.nearElbow, j.nearHand);
  built_ = pose;
  builtLook_ = look;
  hasMesh_ = true;
}

// The reference points at the member mesh, whose contents are replaced when a later call finds a
// changed pose or look.
const ShapeMesh& RiderDrawable::nearMesh() {
  Refresh();
  return near_;
}

const ShapeMesh& RiderDrawable::farMesh() {
  Refresh();
  return far_;
}

void RiderDrawable::Draw(engine::RenderContext& context) {
  Refresh();
  near_.Draw(context);
}

// Called by RiderBackDrawable at its own depth. Whichever half is drawn first rebuilds both
// meshes, and the other finds them up to date.
void RiderDrawable::DrawFar(engine::RenderContext& context) {
  Refresh();
  far_.Draw(context);
}

// The box spans -1.9 to 1.7 across and -0.9 to 2.4 up in the rider's space. RiderBackDrawable
// reports it too, so a pose reaching further needs a larger box for both.
bool RiderDrawable::GetWorldBounds(engine::Rect& bounds) const {
  // Every pose stays within reach of the seat: a box around the longest stretch of the body.
  bounds = BoxThrough(gameObject()->transform().LocalToWorld(), {-1.9f, -0.9f, 3.6f, 3.3f});
  return true;
}

}  // namespace game
