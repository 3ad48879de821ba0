#pragma once
// A picture or a shape made in code filling its rect: a sprite, or a (rounded) rectangle or ellipse with an
// optional vertical gradient, border, soft drop shadow and darker bottom lip (the 3D look of the game's
// buttons, the face sinks onto the lip while pressed). Filled images show fillAmount of the picture,
// horizontally, vertically or as a clockwise/counter-clockwise sweep.
#include <cstdint>

#include "platform/engine/render/Sprite.hpp"
#include "platform/engine/ui/Graphic.hpp"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class ImageShape { Rectangle, Ellipse };

class Image : public Graphic {
 public:
  Image() = default;
  explicit Image(Color c) { color = c; }

  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;

  ImageShape shape = ImageShape::Rectangle;
  float cornerRadius = 0;    // canvas units; clamped to half the shorter side
  bool useGradient = false;  // colour at the top fading to gradientBottom
  Color gradientBottom = Color::black();
  float borderWidth = 0;
  Color borderColor = Color::white();
  float bottomEdge = 0;  // height of the lip below the face
  Color bottomEdgeColor = Color::black();
  Color shadowColor = Color::clear();  // alpha 0: no shadow
  Vector2 shadowOffset{0.0f, -8.0f};
  float shadowSpread = 10.0f;  // softness of the shadow's edge

  // Sizes the rect to the sprite's pixels.
  void SetNativeSize();

  void DrawGraphic(RenderContext& context, Rect rect) override;
  bool HitTest(Vector2 local, Rect rect) const override;

 private:
  // Whether the look is drawn through a kept picture (several layers, or a shape the rasteriser works at).
  bool KeepsPicture() const;
  // Everything the look of the image in `rect` depends on.
  std::uint64_t LookKey(Rect rect) const;
  void DrawLayers(RenderContext& context, Rect rect) const;
  void DrawShape(RenderContext& context, Rect r, float radius, Color top, Color bottom) const;
  void DrawFilled(RenderContext& context, Rect r, Color tint) const;
  Rect SpriteRect(Rect rect) const;
};

}  // namespace engine
