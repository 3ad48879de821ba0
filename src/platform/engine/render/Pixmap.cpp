/*
 * Software drawing into a row-major array of packed RGBA pixels, top row first. Shape methods
 * measure how far a pixel's centre lies from the outline, or count samples inside it, turn that
 * into a coverage from 0 to 1, scale the colour's alpha by it and hand the pixel to BlendPixel.
 * Fill and the two gradients overwrite pixels instead of blending. An arc is first stroked into a
 * separate mask, then coloured in one pass through BlendMask. Drawing order matters, since later
 * calls composite over what earlier ones left.
 */
#include "platform/engine/render/Pixmap.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/Rasteriser.hpp"

namespace engine {
namespace {

// Depends on its three inputs alone, so the same seed always gives the same picture. Unsigned
// arithmetic wraps without error, and the shifts carry high bits down into the low ones that Unit
// keeps.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

// Keeps 24 bits because a float holds integers of that size exactly; the result spans 0 to 1 with
// both ends included.
float Unit(std::uint32_t h) { return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF); }

// Maps 0 to 0 and 1 to 1 with zero slope at both ends, so neighbouring noise cells join without a
// crease. For example 0.25 becomes 0.0625 * 2.5 = 0.156.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise on a grid that wraps every cellsX x cellsY cells.
float TileNoise(float x, float y, int cellsX, int cellsY, std::uint32_t seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
  auto at = [&](int ix, int iy) {
    // The remainder keeps the sign of its left side, so it is shifted and reduced again: with 4
    // cells, -1 gives -1, then 3. Index 4 gives 0, so the last cell blends towards the first and
    // the pattern tiles.
    ix = ((ix % cellsX) + cellsX) % cellsX;
    iy = ((iy % cellsY) + cellsY) % cellsY;
    return Unit(Hash(static_cast<std::uint32_t>(ix), static_cast<std::uint32_t>(iy), seed));
  };
  float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
  return top + (bottom - top) * fy;
}

// A pixel bound as an int, kept within lo..hi first: a shape far off the picture (or NaN, which gives lo)
// must not overflow the cast.
int Clamped(float v, int lo, int hi) {
  // Written as a negated comparison because NaN fails every comparison and so takes this return
  // too.
  if (!(v > static_cast<float>(lo))) return lo;
  return v < static_cast<float>(hi) ? static_cast<int>(v) : hi;
}

// Projects p onto the segment and limits the projection to its ends. With a = (0,0), b = (10,0), p
// = (13,4), t is 1.3, cut to 1, and the distance is 5. A segment of no length uses t = 0 and
// measures to a.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float len2 = ab.sqrMagnitude();
  float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).magnitude();
}

}  // namespace

// Sizes below 1 become 1, so later divisions by the width or height never meet zero. The pixel
// array is sized from the members, which works because both are declared before it.
Pixmap::Pixmap(int width, int height, Color fill)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), PackRGBA(fill)) {}

// Outside the picture the answer is clear, which lets BlendMask and Erase take a mask smaller than
// this picture.
Color Pixmap::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  return UnpackRGBA(pixels_[static_cast<std::size_t>(y * width_ + x)]);
}

void Pixmap::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y * width_ + x)] = PackRGBA(c);
}

// Ignores pixels outside the picture, so callers need not clip for correctness, only for speed.
void Pixmap::BlendPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || c.a <= 0) return;
  auto& px = pixels_[static_cast<std::size_t>(y * width_ + x)];
  if (c.a >= 1) {
    px = PackRGBA(c);
    return;
  }
  Color d = UnpackRGBA(px);
  // Half-opaque over half-opaque gives 0.5 + 0.5 * 0.5 = 0.75.
  float outA = c.a + d.a * (1 - c.a);
  if (outA <= 0) {
    px = 0;
    return;
  }
  // Dividing by the combined alpha returns to straight colour, the form the pixels are stored in.
  // In the half over half case the new colour weighs 0.5 / 0.75 = 2/3 and the old one 1/3.
  auto mix = [&](float s, float t) { return (s * c.a + t * d.a * (1 - c.a)) / outA; };
  px = PackRGBA({mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA});
}

Pixmap& Pixmap::Fill(Color c) {
  std::fill(pixels_.begin(), pixels_.end(), PackRGBA(c));
  return *this;
}

// The right and bottom bounds are exclusive: x = -2 with w = 5 touches columns 0 to 2. A zero or
// negative size draws nothing.
Pixmap& Pixmap::FillRect(int x, int y, int w, int h, Color c) {
  for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy)
    for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) BlendPixel(xx, yy, c);
  return *this;
}

Pixmap& Pixmap::VerticalGradient(Color top, Color bottom) {
  for (int y = 0; y < height_; ++y) {
    // Dividing by one less than the height makes the last row exactly the bottom colour; a picture
    // one row high takes the top colour.
    float t = height_ > 1 ? static_cast<float>(y) / static_cast<float>(height_ - 1) : 0.0f;
    std::uint32_t px = PackRGBA(Color::Lerp(top, bottom, t));
    std::fill_n(pixels_.begin() + y * width_, width_, px);
  }
  return *this;
}

Pixmap& Pixmap::HorizontalGradient(Color left, Color right) {
  for (int x = 0; x < width_; ++x) {
    float t = width_ > 1 ? static_cast<float>(x) / static_cast<float>(width_ - 1) : 0.0f;
    std::uint32_t px = PackRGBA(Color::Lerp(left, right, t));
    for (int y = 0; y < height_; ++y) pixels_[static_cast<std::size_t>(y * width_ + x)] = px;
  }
  return *this;
}

Pixmap& Pixmap::Noise(Color a, Color b, int cells, std::uint32_t seed, int octaves) {
  cells = std::max(1, cells);
  // Scales the vertical count by the picture's shape so cells stay roughly square: 8 cells on 256
  // x 128 gives 4 down.
  int cellsY = std::max(1, static_cast<int>(std::lround(static_cast<double>(cells) * height_ / width_)));
  // At least one octave keeps the weight sum above zero, and the upper limit bounds the shifts
  // below.
  octaves = std::clamp(octaves, 1, 8);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float sum = 0, weight = 0, amp = 1;
      for (int o = 0; o < octaves; ++o) {
        // Doubling whole cell counts keeps a whole number of cells across the picture, so finer
        // octaves tile as well.
        int cx = cells << o, cy = cellsY << o;
        float nx = (static_cast<float>(x) + 0.5f) * static_cast<float>(cx) / static_cast<float>(width_);
        float ny = (static_cast<float>(y) + 0.5f) * static_cast<float>(cy) / static_cast<float>(height_);
        // A different seed per octave stops the finer layers from sharing lattice values with the
        // coarse one.
        sum += TileNoise(nx, ny, cx, cy, seed + static_cast<std::uint32_t>(o) * 7919u) * amp;
        weight += amp;
        amp *= 0.5f;
      }
      // Dividing by the summed weights, 1 + 0.5 + 0.25 = 1.75 for three octaves, brings the value
      // back to 0 to 1.
      BlendPixel(x, y, Color::Lerp(a, b, sum / weight));
    }
  }
  return *this;
}

// Hashes the pixel position directly, so the grain at a given position does not depend on the
// picture's size.
Pixmap& Pixmap::Speckle(Color a, Color b, std::uint32_t seed) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      BlendPixel(x, y,
                 Color::Lerp(a, b, Unit(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed))));
  return *this;
}

// The negative inner radius makes FillRing skip its hole test. Zero would not do: at the exact
// centre the hole's soft edge would halve the coverage.
Pixmap& Pixmap::FillCircle(float cx, float cy, float radius, Color c) { return FillRing(cx, cy, -1.0f, radius, c); }

Pixmap& Pixmap::FillRing(float cx, float cy, float innerRadius, float outerRadius, Color c) {
  // The lower bound may reach the width and the upper bound may drop to -1, so a shape wholly off
  // either side leaves an empty range and the loops do not run. The other shapes rely on the same
  // limits.
  int x0 = Clamped(std::floor(cx - outerRadius - 1), 0, width_);
  int x1 = Clamped(std::ceil(cx + outerRadius + 1), -1, width_ - 1);
  int y0 = Clamped(std::floor(cy - outerRadius - 1), 0, height_);
  int y1 = Clamped(std::ceil(cy + outerRadius + 1), -1, height_ - 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
      // The edge fades over one pixel centred on the radius: for radius 10, a distance of 9.5
      // covers fully, 10 covers half and 10.5 nothing.
      float cover = std::clamp(outerRadius - d + 0.5f, 0.0f, 1.0f);
      if (innerRadius >= 0) cover = std::min(cover, std::clamp(d - innerRadius + 0.5f, 0.0f, 1.0f));
      if (cover > 0) BlendPixel(x, y, c.WithAlpha(c.a * cover));
    }
  }
  return *this;
}

Pixmap& Pixmap::FillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
  // A radius beyond half the shorter side is cut to it, so a 40 x 20 box asked for radius 50 gets
  // 10 and round ends.
  radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
  float hx = w * 0.5f, hy = h * 0.5f, mx = x + hx, my = y + hy;
  int x0 = Clamped(std::floor(x), 0, width_), x1 = Clamped(std::ceil(x + w), -1, width_ - 1);
  int y0 = Clamped(std::floor(y), 0, height_), y1 = Clamped(std::ceil(y + h), -1, height_ - 1);
  for (int py = y0; py <= y1; ++py) {
    for (int px = x0; px <= x1; ++px) {
      // Signed distance to a rounded box.
      float qx = std::fabs(static_cast<float>(px) + 0.5f - mx) - (hx - radius);
      float qy = std::fabs(static_cast<float>(py) + 0.5f - my) - (hy - radius);
      float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
      // Inside the inner box both q values are negative and the larger one measures to the nearer
      // side. At the middle of a 40 x 20 box with radius 5, q is (-15, -5), so d = 0 - 5 - 5 =
      // -10, the depth below the top edge.
      float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
      float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (cover > 0) BlendPixel(px, py, c.WithAlpha(c.a * cover));
    }
  }
  return *this;
}

Pixmap& Pixmap::FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
  using raster::Edge;
  float area = Edge(a, b, c);
  if (std::fabs(area) < 1e-6f) return *this;
  // Swapping two corners gives both windings the same orientation, so a negative Edge value below
  // means outside.
  if (area < 0) std::swap(b, c);
  int x0 = Clamped(std::floor(std::min({a.x, b.x, c.x})) - 1, 0, width_);
  int x1 = Clamped(std::ceil(std::max({a.x, b.x, c.x})) + 1, -1, width_ - 1);
  int y0 = Clamped(std::floor(std::min({a.y, b.y, c.y})) - 1, 0, height_);
  int y1 = Clamped(std::ceil(std::max({a.y, b.y, c.y})) + 1, -1, height_ - 1);
  Vector2 v[3] = {a, b, c};
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      // Distance to the nearest edge, signed by inside/outside, gives a one-pixel soft edge.
      float d = 1e9f;
      bool inside = true;
      for (int i = 0; i < 3; ++i) {
        Vector2 p0 = v[i], p1 = v[(i + 1) % 3];
        if (Edge(p0, p1, p) < 0) inside = false;
        d = std::min(d, SegmentDistance(p, p0, p1));
      }
      // Both formulas give 0.5 on the edge itself, so coverage is continuous across it: 0.2 pixels
      // inside gives 0.7, 0.2 outside gives 0.3.
      float cover = std::clamp(inside ? 0.5f + d : 0.5f - d, 0.0f, 1.0f);
      if (cover > 0) BlendPixel(x, y, color.WithAlpha(color.a * cover));
    }
  }
  return *this;
}

// The triangle shrunk about its incentre, grown back by stroking its edges.
Pixmap& Pixmap::FillRoundedTriangle(Vector2 a, Vector2 b, Vector2 c, float radius, Color color) {
  float la = Vector2::Distance(b, c), lb = Vector2::Distance(a, c), lc = Vector2::Distance(a, b);
  float perimeter = la + lb + lc;
  // The incentre is the average of the corners, each weighted by the length of the side opposite
  // it.
  Vector2 incentre = (a * la + b * lb + c * lc) / perimeter;
  float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  float inradius = area / (perimeter * 0.5f);
  // Also catches the NaN that three identical corners produce through a zero perimeter.
  if (!(inradius > 0)) return *this;
  // With an inner radius of 10 and a rounding of 4, k is 0.6: the sides move in by 4, and strokes
  // reaching 4 out bring them back to the original outline. The floor keeps a small triangle when
  // the rounding reaches the inner radius.
  float k = std::max(0.05f, (inradius - radius) / inradius);
  auto shrink = [&](Vector2 p) { return incentre + (p - incentre) * k; };
  Vector2 sa = shrink(a), sb = shrink(b), sc = shrink(c);
  FillTriangle(sa, sb, sc, color);
  Line(sa, sb, radius * 2, color);
  Line(sb, sc, radius * 2, color);
  return Line(sc, sa, radius * 2, color);
}

// Covers what lies within half the width of the segment, so the ends come out round and equal end
// points draw a dot.
Pixmap& Pixmap::Line(Vector2 from, Vector2 to, float width, Color c) {
  float r = width * 0.5f;
  int x0 = Clamped(std::floor(std::min(from.x, to.x) - r - 1), 0, width_);
  int x1 = Clamped(std::ceil(std::max(from.x, to.x) + r + 1), -1, width_ - 1);
  int y0 = Clamped(std::floor(std::min(from.y, to.y) - r - 1), 0, height_);
  int y1 = Clamped(std::ceil(std::max(from.y, to.y) + r + 1), -1, height_ - 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float d = SegmentDistance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, from, to);
      float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
      if (cover > 0) BlendPixel(x, y, c.WithAlpha(c.a * cover));
    }
  return *this;
}

Pixmap& Pixmap::Arc(Vector2 centre, float radius, float fromDeg, float toDeg, float width, Color c) {
  constexpr float kStep = 4.0f;
  auto at = [&](float degrees) {
    const float a = degrees * kDeg2Rad;
    return centre + Vector2{std::cos(a), std::sin(a)} * radius;
  };
  // Past two turns the stroke only goes over itself again.
  const float sweep = std::fabs(toDeg - fromDeg) <= 720.0f ? std::fabs(toDeg - fromDeg) : 720.0f;
  // A sweep of 90 degrees takes 23 straight pieces; at least one piece means a zero sweep still
  // leaves a dot.
  const int steps = std::max(1, static_cast<int>(std::ceil(sweep / kStep)));
  Pixmap stroke(width_, height_);
  for (int i = 0; i < steps; ++i) {
    // Both angles come from the piece's index, not a running sum, so a piece starts where the last
    // one ended and no error builds up.
    const float a0 = fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps);
    const float a1 = fromDeg + (toDeg - fromDeg) * static_cast<float>(i + 1) / static_cast<float>(steps);
    stroke.Line(at(a0), at(a1), width, Color::white());
  }
  // The colour's alpha enters only here, once per pixel.
  return BlendMask(stroke, c);
}

Pixmap& Pixmap::FillPolygon(std::span<const Vector2> points, Color c) {
  if (points.size() < 3) return *this;
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (Vector2 p : points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  // Even-odd: a sample is inside when a ray to its right crosses the outline an odd number of times.
  auto inside = [&](float x, float y) {
    bool in = false;
    // j trails i and starts at the last point, so the closing edge is tested too.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Vector2 a = points[i], b = points[j];
      // The uneven comparison counts a corner on the ray once, for one of its two edges. A level
      // edge never passes it, so the division cannot be by zero.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
  // The upper bound is cut to a whole pixel and then raised by one, so a partly covered last row
  // is kept; limiting it to height - 2 first keeps the sum within the picture.
  const int y0 = Clamped(minY, 0, height_), y1 = Clamped(maxY, -2, height_ - 2) + 1;
  const int x0 = Clamped(minX, 0, width_), x1 = Clamped(maxX, -2, width_ - 2) + 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4,
                     static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4))
            ++hits;
      if (hits > 0) BlendPixel(x, y, c.WithAlpha(c.a * static_cast<float>(hits) / 16));
    }
  return *this;
}

Pixmap& Pixmap::BlendMask(const Pixmap& mask, Color c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (const float cover = mask.GetPixel(x, y).a; cover > 0) BlendPixel(x, y, c.WithAlpha(c.a * cover));
  return *this;
}

// Scales alpha and keeps the colour: alpha 0.8 under a mask of 0.25 becomes 0.6.
Pixmap& Pixmap::Erase(const Pixmap& mask) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const float cut = mask.GetPixel(x, y).a;
      if (cut <= 0) continue;
      const Color c = GetPixel(x, y);
      SetPixel(x, y, c.WithAlpha(c.a * (1 - cut)));
    }
  return *this;
}

Pixmap Pixmap::Turned(int quarters) const {
  // Brings negative turns into 0 to 3, so -1 becomes 3.
  const int turn = ((quarters % 4) + 4) % 4;
  Pixmap out(turn % 2 == 0 ? width_ : height_, turn % 2 == 0 ? height_ : width_);
  const int w = width_ - 1, h = height_ - 1;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // One clockwise turn sends (x, y) to (h - y, x). In a 3 x 2 picture the top-left pixel goes
      // to (1, 0), the top right of the 2 x 3 result.
      const int tx = turn == 0 ? x : turn == 1 ? h - y : turn == 2 ? w - x : y;
      const int ty = turn == 0 ? y : turn == 1 ? x : turn == 2 ? h - y : w - x;
      out.pixels_[static_cast<std::size_t>(ty * out.width_ + tx)] = pixels_[static_cast<std::size_t>(y * width_ + x)];
    }
  return out;
}

TextureHandle Pixmap::ToTexture(FilterMode filter, std::string name) const {
  return Texture::Create(width_, height_, pixels_, filter, std::move(name));
}

}  // namespace engine
