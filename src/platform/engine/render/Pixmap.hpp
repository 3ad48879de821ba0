#pragma once
// A CPU picture to build textures from in code: fills, gradients, value noise, discs, rounded boxes,
// all blended with straight alpha ("over"). Coordinates are pixels from the top-left corner.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/engine/render/Texture.hpp"

namespace engine {

class Pixmap {
 public:
  Pixmap(int width, int height, Color fill = Color::clear());

  int width() const { return width_; }
  int height() const { return height_; }
  std::vector<std::uint32_t>& pixels() { return pixels_; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);    // replaces
  void BlendPixel(int x, int y, Color c);  // composites over what is there
  Pixmap& Fill(Color c);
  Pixmap& FillRect(int x, int y, int w, int h, Color c);
  Pixmap& VerticalGradient(Color top, Color bottom);
  Pixmap& HorizontalGradient(Color left, Color right);
  // Smooth value noise that tiles across the edges; `cells` noise cells across the width, blended over
  // the picture between colours a and b (their alpha carries the strength).
  Pixmap& Noise(Color a, Color b, int cells, std::uint32_t seed, int octaves = 3);
  // Per-pixel grain between a and b (no smoothing).
  Pixmap& Speckle(Color a, Color b, std::uint32_t seed);
  // Anti-aliased shapes (edges blended over one pixel).
  Pixmap& FillCircle(float cx, float cy, float radius, Color c);
  Pixmap& FillRing(float cx, float cy, float innerRadius, float outerRadius, Color c);
  Pixmap& FillRoundedRect(float x, float y, float w, float h, float radius, Color c);
  Pixmap& FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color color);
  // Its corners rounded by `radius` (kept under the triangle's inner circle).
  Pixmap& FillRoundedTriangle(Vector2 a, Vector2 b, Vector2 c, float radius, Color color);
  Pixmap& Line(Vector2 from, Vector2 to, float width, Color c);
  // A stroke along the circle about `centre` from `fromDeg` to `toDeg` (y down: growing angles turn
  // clockwise), laid down as one mask so the caps of its pieces do not darken where they overlap.
  Pixmap& Arc(Vector2 centre, float radius, float fromDeg, float toDeg, float width, Color c);
  // Any simple polygon, covered by 4 x 4 samples a pixel: a fan of soft-edged triangles would show seams along
  // its inner edges.
  Pixmap& FillPolygon(std::span<const Vector2> points, Color c);

  // Mask operations: only the mask's alpha counts, pixel for pixel (outside it counts as clear).
  // c blended over wherever the mask covers, as much as it covers.
  Pixmap& BlendMask(const Pixmap& mask, Color c);
  // The mask's shape cut out of the picture.
  Pixmap& Erase(const Pixmap& mask);

  // The picture turned clockwise by quarter turns (negative: anticlockwise).
  Pixmap Turned(int quarters) const;

  TextureHandle ToTexture(FilterMode filter = FilterMode::Bilinear, std::string name = {}) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace engine
