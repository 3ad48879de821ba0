#pragma once
// How a text is drawn: face, size in local units (reference pixels in the interface), wrapping, outline and
// drop shadow. Sizes are the font's pixel height at scale 1; text is rasterised at the size it covers on the
// target, so it stays crisp however the canvas is scaled.
#include "platform/engine/Math.hpp"

namespace engine {

enum class FontFace {
  Title,     // League Spartan Bold: titles, captions, buttons
  Body,      // Noto Sans Regular: body text, every language
  BodyBold,  // Noto Sans Bold
};

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
  FontFace face = FontFace::Body;
  float size = 36.0f;
  bool wrap = false;           // wrap at the box's width (words; long words break anywhere)
  float lineSpacing = 1.0f;    // multiple of the font's line height
  bool clipToBox = false;      // lines beyond the box's height are dropped
  float outlineWidth = 0.0f;   // in local units, like size; 0 = none
  Color outlineColor = Color::black();
  bool shadow = false;
  Vector2 shadowOffset{3.0f, -3.0f};  // local units, y up
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
  // Rasterised at the next size up of a coarse ladder and shrunk the rest of the way: for text whose size on
  // the target changes from frame to frame (a scale tween), which would otherwise be rasterised every frame.
  bool coarseSizes = false;

  bool operator==(const TextStyle&) const = default;
};

}  // namespace engine
