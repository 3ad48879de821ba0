/*
 * Draws an image as layers from back to front: shadow, lip, face, border. DrawGraphic either runs
 * DrawLayers directly or passes it as a callback to the context, with a key built from the look
 * and the area the layers can touch. DrawLayers places the face and sends it to DrawFilled, to a
 * sprite copy or to DrawShape, which picks the fill call for the outline. Rects have y growing
 * upwards while texture rows run downwards, so the partial fills flip the vertical texture
 * coordinate.
 */
#include "platform/engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/render/LookHash.hpp"
#include "platform/engine/render/RenderContext.hpp"
#include "platform/engine/ui/RectTransform.hpp"

namespace engine {
namespace {

// Walks the corners counter-clockwise from the top right, a quarter turn each. Both ends of an arc
// are included, giving 36 points, and the straight sides come from joining one arc's last point to
// the next arc's first. The radius must not exceed half the shorter side, or the arcs would cross.
void RoundedRectPoints(Rect r, float radius, std::vector<Vector2>& out) {
  out.clear();
  constexpr int kSteps = 8;
  const Vector2 centres[4] = {{r.x + r.width - radius, r.y + r.height - radius},
                              {r.x + radius, r.y + r.height - radius},
                              {r.x + radius, r.y + radius},
                              {r.x + r.width - radius, r.y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= kSteps; ++i) {
      float a = (90.0f * corner + 90.0f * i / kSteps) * kDeg2Rad;
      out.push_back(centres[corner] + Vector2{std::cos(a), std::sin(a)} * radius);
    }
  }
}

void EllipsePoints(Rect r, std::vector<Vector2>& out) {
  out.clear();
  constexpr int kSteps = 64;
  Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  // Stops one step short of the full turn, because that point would repeat the first one.
  for (int i = 0; i < kSteps; ++i) {
    float a = 2 * kPi * i / kSteps;
    out.push_back(c + Vector2{std::cos(a) * r.width * 0.5f, std::sin(a) * r.height * 0.5f});
  }
}

Rect Grow(Rect r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// Where a ray from the rect's centre at `angle` (radians) leaves the rect or ellipse.
Vector2 Boundary(Rect r, float angle, bool ellipse) {
  Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  float cs = std::cos(angle), sn = std::sin(angle);
  if (ellipse) return c + Vector2{cs * hw, sn * hh};
  // Distance along the ray to the vertical and to the horizontal sides; the nearer one is where it
  // leaves. A ray almost parallel to a pair of sides gets a huge distance instead of a division by
  // zero. With half sizes 100 and 50 at 45 degrees, tx is about 141 and ty about 71, so the exit
  // is (50, 50) from the centre.
  float tx = std::fabs(cs) > 1e-6f ? hw / std::fabs(cs) : 1e30f;
  float ty = std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : 1e30f;
  float t = std::min(tx, ty);
  return c + Vector2{cs * t, sn * t};
}

}  // namespace

// Gives exactly the sprite's size when both anchors meet at one point, since sizeDelta is added to
// the span between the anchors.
void Image::SetNativeSize() {
  if (!sprite) return;
  if (auto* rt = rectTransform()) rt->sizeDelta = {sprite.rect.width, sprite.rect.height};
}

// Shrinks one side to the sprite's proportions and centres the result. A 200x100 sprite in a
// 300x100 rect has aspect 2 against 3, so the width becomes 200 with 50 free on either side. The
// size checks keep the aspect division away from zero.
Rect Image::SpriteRect(Rect rect) const {
  if (!preserveAspect || !sprite || sprite.rect.width <= 0 || sprite.rect.height <= 0) return rect;
  float aspect = sprite.rect.width / sprite.rect.height;
  float w = rect.width, h = rect.height;
  if (w / std::max(h, 1e-6f) > aspect)
    w = h * aspect;
  else
    h = w / aspect;
  return {rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
}

// An ellipse ignores the radius. Plain colours use the context's own shape calls; only gradients
// on curved outlines need a point list. A radius up to half a unit is drawn as square corners.
void Image::DrawShape(RenderContext& ctx, Rect r, float radius, Color top, Color bottom) const {
  if (r.width <= 0 || r.height <= 0) return;
  bool gradient = !(top == bottom);
  std::vector<Vector2> points;
  if (shape == ImageShape::Ellipse) {
    if (!gradient) {
      ctx.FillEllipse({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, {r.width * 0.5f, r.height * 0.5f}, top);
      return;
    }
    EllipsePoints(r, points);
    ctx.FillPolygonGradient(points, top, bottom);
    return;
  }
  if (radius <= 0.5f) {
    if (gradient)
      ctx.FillGradientRect(r, top, bottom);
    else
      ctx.FillRect(r, top);
    return;
  }
  if (!gradient) {
    ctx.FillRoundedRect(r, radius, top);
    return;
  }
  RoundedRectPoints(r, radius, points);
  ctx.FillPolygonGradient(points, top, bottom);
}

void Image::DrawFilled(RenderContext& ctx, Rect r, Color tint) const {
  float amount = Mathf::Clamp01(fillAmount);
  if (amount <= 0) return;
  // Clamped again here because r is the face, which is shorter than the whole image when there is
  // a lip.
  float radius = std::min(cornerRadius, std::min(r.width, r.height) * 0.5f);
  Color bottom = useGradient ? ApplyState(gradientBottom) : tint;
  Rect uv = sprite ? sprite.uv() : Rect{0, 0, 1, 1};

  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect part = r;
    Rect partUv = uv;
    // The rect and its texture part are cut by the same fraction, so the picture is revealed
    // rather than squeezed. Any origin other than 1 means left or bottom here.
    if (fillMethod == FillMethod::Horizontal) {
      part.width = r.width * amount;
      partUv.width = uv.width * amount;
      if (fillOrigin == 1) {
        part.x = r.x + r.width - part.width;
        partUv.x = uv.x + uv.width - partUv.width;
      }
    } else {
      part.height = r.height * amount;
      partUv.height = uv.height * amount;
      if (fillOrigin == 1) {
        part.y = r.y + r.height - part.height;  // from the top: the texture's first rows
      } else {
        // Filling from the bottom shows the texture's last rows: at an amount of 0.25 the part
        // starts three quarters of the way down.
        partUv.y = uv.y + uv.height - partUv.height;
      }
    }
    if (sprite) {
      ctx.DrawSprite(sprite.texture, part, tint, partUv);
      return;
    }
    // Clipping the full shape keeps its rounded ends.
    ctx.PushClipRect(part);
    DrawShape(ctx, r, radius, tint, bottom);
    ctx.PopClipRect();
    return;
  }

  // Radial: a fan from the centre to the outline, through every corner inside the sweep.
  static constexpr float kStartDegrees[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  float start = kStartDegrees[std::clamp(fillOrigin, 0, 3)] * kDeg2Rad;
  // Angles grow counter-clockwise, so a clockwise fill has a negative sweep. The angles collected
  // below are offsets from start with the sign of the sweep.
  float sweep = amount * 2 * kPi * (fillClockwise ? -1.0f : 1.0f);
  bool ellipse = shape == ImageShape::Ellipse;
  std::vector<float> angles{0.0f};
  if (ellipse) {
    // Steps of at most 4 degrees keep the curve smooth: a quarter turn gives 22.5, rounded up to
    // 23 steps.
    int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (4 * kDeg2Rad))));
    for (int i = 1; i < steps; ++i) angles.push_back(sweep * i / steps);
  } else {
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
    for (float c : corners) {
      // The corner's offset from the start, measured in the sweep's direction.
      float d = std::fmod((c - start) * (sweep < 0 ? -1.0f : 1.0f) + 4 * kPi, 2 * kPi);
      if (d > 0 && d < std::fabs(sweep)) angles.push_back(sweep < 0 ? -d : d);
    }
    // Corners were tested in a fixed order, but neighbouring angles become triangles, so they must
    // follow the sweep.
    std::sort(angles.begin(), angles.end(), [&](float a, float b) { return sweep < 0 ? a > b : a < b; });
  }
  angles.push_back(sweep);
  Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  auto vertex = [&](Vector2 p) {
    float fx = r.width > 0 ? (p.x - r.x) / r.width : 0;
    float fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
    // Colour and texture position come from the place in the full rect, so neither shifts as the
    // fill grows.
    Color c = Color::Lerp(bottom, tint, fy);
    return Vertex{p, c, {uv.x + uv.width * fx, uv.y + uv.height * (1 - fy)}};
  };
  std::vector<Vertex> tris;
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    tris.push_back(vertex(centre));
    tris.push_back(vertex(Boundary(r, start + angles[i], ellipse)));
    tris.push_back(vertex(Boundary(r, start + angles[i + 1], ellipse)));
  }
  ctx.FillTriangles(tris, sprite ? sprite.texture : nullptr);
}

bool Image::KeepsPicture() const {
  if (type != ImageType::Simple) return false;  // fill amounts animate
  if (shadowColor.a > 0 || bottomEdge > 0 || borderWidth > 0) return true;
  // A bare sprite is one copy already, a square-cornered one-colour box the rectangle shortcut.
  return !sprite && (shape == ImageShape::Ellipse || cornerRadius > 0.5f || useGradient);
}

// Must cover everything DrawLayers reads for a Simple image, or a change would leave the key, and
// so the picture, the same. Fill settings are left out because KeepsPicture turns Filled images
// away. Colours go in after the state look is applied, and the pressed flag separately because it
// also moves the face.
std::uint64_t Image::LookKey(Rect r) const {
  LookHash key(0x1D9E3779B97F4A7Cull);
  for (float f : {r.x, r.y, r.width, r.height, cornerRadius, borderWidth, bottomEdge, shadowOffset.x, shadowOffset.y,
                  shadowSpread})
    key.Float(f);
  key.Word(static_cast<std::uint32_t>(shape));
  key.Word((useGradient ? 1u : 0u) | (statePressed ? 2u : 0u) | (preserveAspect ? 4u : 0u));
  for (Color c : {DrawColor(), ApplyState(gradientBottom), ApplyState(borderColor), ApplyState(bottomEdgeColor),
                  ApplyState(shadowColor)})
    key.Colour(c);
  if (sprite) {
    // The version accompanies the id so that the key also depends on the texture's current
    // version.
    key.Wide(sprite.texture->id()).Wide(sprite.texture->version());
    for (float f : {sprite.rect.x, sprite.rect.y, sprite.rect.width, sprite.rect.height}) key.Float(f);
  }
  return key.value();
}

void Image::DrawGraphic(RenderContext& ctx, Rect rect) {
  if (!KeepsPicture()) {
    DrawLayers(ctx, rect);
    return;
  }
  // Shadow, lip, face and border are several blended layers each frame; kept as one picture they are one
  // copy, most of it unblended. The picture follows the image when it moves.
  Rect area = SpriteRect(rect);
  if (area.width <= 0 || area.height <= 0) return;
  // Widens the area to hold both face and shadow. A 100x40 face at the origin with spread 10 and
  // offset (0, -8) gives x from -10 to 110 and y from -18 to 42.
  if (shadowColor.a > 0) {
    Rect s = Grow(area, shadowSpread);
    s.x += shadowOffset.x;
    s.y += shadowOffset.y;
    const float x0 = std::min(area.x, s.x), y0 = std::min(area.y, s.y);
    const float x1 = std::max(area.x + area.width, s.x + s.width), y1 = std::max(area.y + area.height, s.y + s.height);
    area = {x0, y0, x1 - x0, y1 - y0};
  }
  const float pad = borderWidth + 2.0f / std::max(1e-3f, ctx.pixelScale());  // the soft edge past the outline
  // One that grows or shrinks on screen (a pulse) copies a few pictures at steps of size until it holds still.
  if (SizeChanging(ctx.pixelScale()))
    ctx.DrawThroughLadderPicture(LookKey(rect), Grow(area, pad), [&] { DrawLayers(ctx, rect); });
  else
    ctx.DrawThroughPicture(LookKey(rect), Grow(area, pad), [&] { DrawLayers(ctx, rect); });
}

void Image::DrawLayers(RenderContext& ctx, Rect rect) const {
  Rect r = SpriteRect(rect);
  if (r.width <= 0 || r.height <= 0) return;
  float radius = shape == ImageShape::Ellipse ? 0 : std::min(cornerRadius, std::min(r.width, r.height) * 0.5f);
  Color face = DrawColor();

  if (shadowColor.a > 0) {
    // A few widening layers read as a soft shadow without a blur.
    constexpr int kLayers = 4;
    Color layer = ApplyState(shadowColor);
    layer.a = layer.a / kLayers;
    for (int i = kLayers - 1; i >= 0; --i) {
      // With a spread of 10 the layers grow by 7.5, 5, 2.5 and 0, so the middle lies under all
      // four and the rim under one.
      float grow = shadowSpread * (static_cast<float>(i) / kLayers);
      Rect s = Grow(r, grow);
      s.x += shadowOffset.x;
      s.y += shadowOffset.y;
      DrawShape(ctx, s, radius > 0 ? radius + grow : 0, layer, layer);
    }
  }

  Rect faceRect = r;
  if (bottomEdge > 0 && shape == ImageShape::Rectangle) {
    float edge = std::min(bottomEdge, r.height * 0.5f);
    Color lip = ApplyState(bottomEdgeColor);
    // The face rests on the lip and sinks most of the way onto it while pressed.
    float sink = statePressed ? edge * 0.7f : 0.0f;
    DrawShape(ctx, {r.x, r.y, r.width, r.height - sink}, radius, lip, lip);
    // With a height of 60 and an edge of 10, the face spans 10 to 60 at rest. Pressed, it sinks by
    // 7 to span 3 to 53, and the lip's top drops to 53 with it so that nothing shows above the
    // face.
    faceRect = {r.x, r.y + edge - sink, r.width, r.height - edge};
  }

  if (type == ImageType::Filled) {
    DrawFilled(ctx, faceRect, face);
  } else if (sprite) {
    ctx.DrawSprite(sprite.texture, faceRect, face, sprite.uv());
  } else {
    DrawShape(ctx, faceRect, radius, face, useGradient ? ApplyState(gradientBottom) : face);
  }

  if (borderWidth > 0) {
    Color border = ApplyState(borderColor);
    if (shape == ImageShape::Ellipse) {
      std::vector<Vector2> pts;
      float half = borderWidth * 0.5f;
      // The line is centred on its points, so insetting them by half its width keeps the border
      // inside the face.
      EllipsePoints({faceRect.x + half, faceRect.y + half, faceRect.width - borderWidth, faceRect.height - borderWidth},
                    pts);
      ctx.StrokePolyline(pts, borderWidth, border, true);
    } else {
      ctx.StrokeRoundedRect(faceRect, radius, borderWidth, border);
    }
  }
}

bool Image::HitTest(Vector2 local, Rect rect) const {
  if (shape == ImageShape::Ellipse) {
    float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    if (hw <= 0 || hh <= 0) return false;
    // Scales the offset from the centre so that the ellipse becomes a unit circle. In a 200x100
    // rect at the origin, (150, 75) gives 0.5 and hits, while (190, 90) gives 1.45 and misses.
    float dx = (local.x - rect.x - hw) / hw, dy = (local.y - rect.y - hh) / hh;
    return dx * dx + dy * dy <= 1.0f;
  }
  return rect.Contains(local);
}

}  // namespace engine
