#pragma once
// Text standing in the world: a label centred on its object (a rider's name above the bike). Sizes are in
// world units; the glyphs are rasterised at the size they cover on screen, so the label stays crisp at any
// zoom.
#include <string>

#include "platform/engine/Automatable.hpp"
#include "platform/engine/render/Drawable.hpp"
#include "platform/engine/render/TextStyle.hpp"

namespace engine {

class TextMesh : public Drawable, public ColorTarget {
 public:
  std::string text;
  TextStyle style{};
  Color color = Color::white();
  // Tinted rounded plate behind the text, padded by `platePadding`; transparent for none.
  Color plateColor{0, 0, 0, 0};
  float platePadding = 0.1f;

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  void Draw(RenderContext& context) override;
  bool GetWorldBounds(Rect& bounds) const override;

 private:
  Vector2 Measure(RenderContext& context);
  Vector2 measured_{};
  std::string measuredText_;
  TextStyle measuredStyle_{};
};

}  // namespace engine
