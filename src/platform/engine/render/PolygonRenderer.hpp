#pragma once
// A filled shape drawn at its object's transform: a simple polygon, or the body of ground under a surface
// line. Flat colour or a vertical gradient, an optional texture repeated over it (noise, rocks), and an
// optional textured edge along its top surface or outline (grass, sand, ice). Triangulated once when the
// shape is set; a long surface draws only the columns in view.
#include <vector>

#include "platform/engine/Automatable.hpp"
#include "platform/engine/render/Drawable.hpp"
#include "platform/engine/render/RenderContext.hpp"
#include "platform/engine/render/Texture.hpp"

namespace engine {

class PolygonRenderer : public Drawable, public ColorTarget {
 public:
  // A simple polygon (concave allowed), local units.
  void SetPolygon(std::vector<Vector2> outline);
  // Ground under a line that runs left to right, down to bottomY.
  void SetSurface(std::vector<Vector2> surface, float bottomY);
  const std::vector<Vector2>& outline() const { return outline_; }
  const std::vector<Vector2>& surface() const { return surface_; }

  Color color = Color::white();        // the top colour when gradient is on
  bool gradient = false;
  Color bottomColor = Color::black();  // across the shape's own height
  TextureHandle texture;               // repeated every textureTile units, tinted
  Vector2 textureTile{4.0f, 4.0f};
  Color textureTint = Color::white();
  TextureHandle edgeTexture;           // along the surface (or the closed outline of a polygon)
  float edgeWidth = 0.3f;
  float edgeAlign = 0.7f;              // see RenderContext::DrawTexturedStrip
  float edgeLength = 0.0f;             // one repeat of the edge texture; 0 from its aspect
  Color edgeColor = Color::white();

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  void Draw(RenderContext& context) override;
  bool GetWorldBounds(Rect& bounds) const override;

 private:
  void Reshape();
  // The body's look (gradient and texture together) as one texture spanning the body's height, so it is
  // drawn in one pass; rebuilt when any of what it is made of changes.
  void Bake();
  bool BakeCurrent() const;
  void DrawSurface(RenderContext& context);

  std::vector<Vector2> outline_, surface_, points_, edge_;
  std::vector<float> distance_;  // along the surface, from its first point
  std::vector<int> indices_;
  std::vector<Vertex> vertices_;
  std::vector<Vector2> capPoints_;
  std::vector<int> capIndices_;
  std::vector<Vertex> solidVertices_;
  std::vector<int> solidIndices_;
  float bottomY_ = 0;
  bool isSurface_ = false;
  float minY_ = 0, maxY_ = 0;
  Rect localBounds_{};

  TextureHandle baked_;
  struct BakeKey {
    Color top, bottom, tint;
    bool gradient = false;
    const Texture* texture = nullptr;
    std::uint64_t version = 0;
    Vector2 tile;
    float minY = 0, maxY = 0;
    bool operator==(const BakeKey&) const = default;
  } bakedFor_;
  TextureHandle bakedSource_;  // keeps the source alive so its address in the key stays unique
};

}  // namespace engine
