/*
 * Draws one solid polygon as a stack of three layers: a gradient fill, a textured fill and the
 * strokes and facets on top. The constructor fixes the winding and measures the box, which is all
 * the bounds query needs. The meshes wait for the first draw, when Build picks one branch by look
 * and fills the layers that look uses. The edge helpers rely on the counter-clockwise order set at
 * construction. Outline details stay in object space, while the texture and the log's bark work in
 * a frame turned to the shape's slope.
 */
#include "art/SolidDrawable.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "art/ArtColor.hpp"
#include "art/ArtMath.hpp"
#include "art/ArtTextures.hpp"
#include "art/ThemePalette.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/render/RenderContext.hpp"
#include "platform/engine/render/Triangulator.hpp"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

// Runs of consecutive edges facing up (outward normal mostly +y) of a counter-clockwise polygon.
std::vector<std::vector<Vector2>> TopRuns(const std::vector<Vector2>& p, float minUp) {
  const std::size_t n = p.size();
  std::vector<bool> up(n);
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 d = (p[(i + 1) % n] - p[i]).normalized();
    // The normal's y is the cosine of the slope, so minUp 0.5 accepts edges up to 60 degrees from
    // level. A top edge runs right to left here, hence the minus sign.
    up[i] = -d.x >= minUp;  // outward normal of a CCW edge is (d.y, -d.x)
  }
  std::vector<std::vector<Vector2>> runs;
  // Start after an edge that is not up, so a run is never split across the start.
  std::size_t start = 0;
  while (start < n && up[start]) ++start;
  if (start == n) return {std::vector<Vector2>(p.begin(), p.end())};
  std::vector<Vector2> run;
  for (std::size_t k = 1; k <= n; ++k) {
    const std::size_t i = (start + k) % n;
    if (up[i]) {
      // A run holds one point more than its edges: the first edge adds both ends, later ones only
      // their far end.
      if (run.empty()) run.push_back(p[i]);
      run.push_back(p[(i + 1) % n]);
    } else if (!run.empty()) {
      runs.push_back(run);
      run.clear();
    }
  }
  if (!run.empty()) runs.push_back(run);
  return runs;
}

// The polygon moved inwards by d along its mitred normals.
std::vector<Vector2> Inset(const std::vector<Vector2>& p, float d) {
  const std::size_t n = p.size();
  std::vector<Vector2> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 a = (p[i] - p[(i + n - 1) % n]).normalized(), b = (p[(i + 1) % n] - p[i]).normalized();
    Vector2 na{a.y, -a.x}, nb{b.y, -b.x};
    Vector2 m = (na + nb).normalized();
    // Dividing by the cosine of half the corner's turn moves both adjoining edges by exactly d: a
    // square corner has c = 0.707 and shifts 1.41 d. The floor of 0.4 limits a sharp spike to 2.5
    // d.
    float c = std::max(0.4f, Vector2::Dot(m, nb));
    out[i] = p[i] - m * (d / c);
  }
  return out;
}

// Averages the corners, not the area, so closely spaced points pull the result towards them.
Vector2 Centroid(const std::vector<Vector2>& p) {
  Vector2 c;
  for (const Vector2& q : p) c += q;
  return p.empty() ? c : c / static_cast<float>(p.size());
}

}  // namespace

// Keep this list in step with the branches in Build: a name listed here without a branch there is
// drawn as plain ground and logs no warning.
bool SolidDrawable::IsKnownLook(const std::string& look) {
  return look == "ramp" || look == "rock" || look == "crate" || look == "log" || look == "ice";
}

// known_ is computed from the member look_, since the parameter has been moved from by then; this
// relies on look_ being declared before known_.
SolidDrawable::SolidDrawable(std::span<const Vector2> points, std::string look, LevelTheme theme)
    : look_(std::move(look)), theme_(theme), known_(IsKnownLook(look_)), points_(points.begin(), points.end()) {
  if (engine::Triangulator::SignedArea2(points_) < 0) std::reverse(points_.begin(), points_.end());
  if (!points_.empty()) {
    float x0 = points_[0].x, x1 = x0, y0 = points_[0].y, y1 = y0;
    for (const Vector2& p : points_) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    bounds_ = {x0, y0, x1 - x0, y1 - y0};
  }
  if (!known_) {
    // Shared by all instances, so ten solids with the same unknown look log one warning.
    static std::set<std::string> reported;
    if (reported.insert(look_).second)
      engine::Log::Warning("Solid look \"{}\" is unknown; drawn as plain ground", look_);
  }
}

void SolidDrawable::Build() {
  // Set before the early return, so a shape with too few points isn't tried again each frame and
  // simply draws nothing.
  built_ = true;
  if (points_.size() < 3) return;
  const ThemePalette& pal = ThemePalette::For(theme_);
  const Vector2 c = Centroid(points_);
  // The shape's main direction: its longest upward-facing edge (a ramp's slope, a log's length).
  float angle = 0, longest = 0;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    Vector2 d = points_[(i + 1) % points_.size()] - points_[i];
    const float len = d.magnitude();
    if (len > longest && -d.x / std::max(len, 1e-6f) > 0.3f) {
      longest = len;
      // The edge is reversed so that the frame's x axis points right: an edge from (4, 2) to (0,
      // 0) gives atan2(2, 4), about 26.6 degrees.
      angle = std::atan2(-d.y, -d.x);
    }
  }
  // These looks keep an upright frame; a ramp's planks and a log's bark lines follow the slope.
  if (look_ == "crate" || look_ == "ice" || look_ == "rock") angle = 0;
  frame_ = Placement(c, angle * engine::kRad2Deg);
  const engine::Affine2 into = frame_.Inverse();
  framePoints_.clear();
  for (const Vector2& p : points_) framePoints_.push_back(into.Apply(p));
  indices_.clear();
  // The indices refer to framePoints_, so both must be rebuilt together and drawn under frame_.
  engine::Triangulator::Triangulate(framePoints_, indices_);

  const float minSide = std::min(bounds_.width, bounds_.height);
  const Color ink = Color::Hex(0x3A2414);
  if (look_ == "ramp" || look_ == "crate") {
    texture_ = ArtTextures::Planks();
    tile_ = look_ == "ramp" ? Vector2{1.6f, 1.2f} : Vector2{1.2f, 1.2f};
    tint_ = look_ == "crate" ? Color::Hex(0xFFE2B8) : Color::white();
    if (look_ == "ramp") {
      // Sunlit running surface along the top, the outline.
      for (const auto& run : TopRuns(points_, 0.35f)) {
        over_.AddStroke(run, 0.16f, Color::Hex(0x7A4A22));
        over_.AddStroke(run, 0.07f, Color::Hex(0xE3AE72));
      }
    } else {
      // Sizes scale with the shorter side up to a cap: a side of 0.5 gives an inset of 0.075 and a
      // stroke of 0.05, a side of 2 gives 0.14 and 0.1.
      const auto inner = Inset(points_, std::min(0.14f, minSide * 0.15f));
      over_.AddStroke(inner, std::min(0.1f, minSide * 0.1f), Color::Hex(0x8A5628), true);
      // Corners 0 and 2 are opposite only in a four-sided shape, so other crates get no diagonal
      // brace.
      if (points_.size() == 4) {
        over_.AddLine(inner[0], inner[2], std::min(0.12f, minSide * 0.12f), Color::Hex(0x8A5628));
        over_.AddLine(inner[0], inner[2], std::min(0.05f, minSide * 0.05f), Color::Hex(0xC98B4D));
      }
    }
    over_.AddStroke(points_, 0.06f, ink, true);
  } else if (look_ == "rock") {
    texture_ = ArtTextures::Stone();
    tile_ = {1.8f, 1.8f};
    const Color rock = theme_ == LevelTheme::desert  ? Color::Hex(0xB57C55)
                       : theme_ == LevelTheme::jungle ? Color::Hex(0x858C86)
                                                      : Color::Hex(0x9DAABB);
    tint_ = rock;
    // A lit facet up and to the left, a shaded one down and to the right.
    std::vector<Vector2> facet = Inset(points_, minSide * 0.18f);
    // The shift leaves uneven margins: on a unit square the facet sits 0.12 from the left edge and
    // 0.24 from the right.
    for (auto& p : facet) p = p + Vector2{-0.06f, 0.05f} * minSide;
    over_.AddPolygon(facet, Lighten(rock, 0.35f).WithAlpha(0.35f));
    const Color top = theme_ == LevelTheme::snow ? Color::white()
                      : theme_ == LevelTheme::jungle ? Color::Hex(0x5FA83E)
                                                     : Lighten(rock, 0.4f);
    for (const auto& run : TopRuns(points_, 0.45f)) over_.AddStroke(run, theme_ == LevelTheme::desert ? 0.06f : 0.16f, top);
    over_.AddStroke(points_, 0.05f, Darken(rock, 0.55f), true);
  } else if (look_ == "log") {
    const Color bark = Color::Hex(0x7A5232);
    under_.AddPolygon(points_, Paint::Along(Rotate({0, 1}, angle), Darken(bark, 0.25f), Lighten(bark, 0.15f)));
    // Bark lines along the log and the cut end with its rings.
    float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
    // Measured in the turned frame, so thick is the log's true thickness even on a slope.
    for (const Vector2& p : framePoints_) {
      lo = std::min(lo, p.x);
      hi = std::max(hi, p.x);
      bottom = std::min(bottom, p.y);
      top = std::max(top, p.y);
    }
    const float thick = top - bottom;
    over_.SetTransform(frame_);
    for (int i = 1; i <= 3; ++i) {
      // The lines sit at a quarter, half and three quarters of the thickness; the outer two end
      // 0.02 higher, and all stop short of the cut end.
      const float y = bottom + thick * static_cast<float>(i) / 4.0f;
      over_.AddLine({lo + thick * 0.3f, y}, {hi - thick * 0.5f, y + 0.02f * static_cast<float>(i % 2)}, thick * 0.06f,
                    Darken(bark, 0.4f));
    }
    const Vector2 end{hi - thick * 0.18f, 0.5f * (top + bottom)};
    over_.AddEllipse(end, {thick * 0.2f, thick * 0.5f}, Color::Hex(0xE2B77C), Outline{Darken(bark, 0.5f), 0.04f});
    over_.AddEllipse(end, {thick * 0.12f, thick * 0.31f}, Color::Hex(0xC99558));
    over_.AddEllipse(end, {thick * 0.05f, thick * 0.13f}, Color::Hex(0xA87640));
    // The strokes below use object-space points, so the frame must be dropped first or they would
    // be turned and shifted.
    over_.ResetTransform();
    if (theme_ == LevelTheme::snow)
      for (const auto& run : TopRuns(points_, 0.5f)) over_.AddStroke(run, 0.12f, Color::white());
    if (theme_ == LevelTheme::jungle)
      for (const auto& run : TopRuns(points_, 0.5f)) over_.AddStroke(run, 0.08f, Color::Hex(0x5FA83E));
    over_.AddStroke(points_, 0.05f, Darken(bark, 0.6f), true);
  } else if (look_ == "ice") {
    under_.AddPolygon(points_, Paint::Vertical(Color::Hex(0xDDF3FF), Color::Hex(0x8FCBEA)));
    std::vector<Vector2> facet = Inset(points_, minSide * 0.2f);
    over_.AddPolygon(facet, Color{1, 1, 1, 0.25f});
    const Vector2 a = facet.empty() ? c : facet[0];
    // The glint starts a fifth of the way from the facet's first corner to the centre.
    over_.AddLine(Vector2::Lerp(a, c, 0.2f), Vector2::Lerp(a, c, 0.2f) + Vector2{0.25f, 0.25f} * minSide, 0.05f,
                  Color{1, 1, 1, 0.8f});
    for (const auto& run : TopRuns(points_, 0.4f)) over_.AddStroke(run, 0.06f, Color::white());
    over_.AddStroke(points_, 0.045f, Color::Hex(0x5B9CC8), true);
  } else {
    under_.AddPolygon(points_, Paint::Vertical(pal.trackTop, pal.trackShade));
    over_.AddStroke(points_, 0.05f, pal.trackDeep, true);
  }
}

void SolidDrawable::Draw(engine::RenderContext& context) {
  if (!built_) Build();
  under_.Draw(context);
  // Only ramp, crate and rock set a texture; the other looks take their body from under_.
  if (texture_) {
    context.PushTransform(frame_);
    context.FillMeshTextured(framePoints_, indices_, texture_, tile_, tint_);
    context.PopTransform();
  }
  over_.Draw(context);
}

bool SolidDrawable::GetWorldBounds(engine::Rect& bounds) const {
  // Leaves room for strokes that reach past the polygon's edge, the widest being 0.16.
  const float pad = 0.2f;
  bounds = BoxThrough(gameObject()->transform().LocalToWorld(),
                      {bounds_.x - pad, bounds_.y - pad, bounds_.width + 2 * pad, bounds_.height + 2 * pad});
  return true;
}

}  // namespace game
