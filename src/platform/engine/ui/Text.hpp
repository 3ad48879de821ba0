#pragma once
// A label: text in League Spartan (Title) or Noto Sans (Body) at fontSize canvas units, aligned in its rect,
// wrapped at the rect's width unless wrap is off, with an optional outline and drop shadow for text over the
// world. bestFit shrinks (or grows up to bestFitMaxSize) the size so the text fits the rect, wrapped text
// so far that no word has to break between its letters. An input field
// shows its caret through the caret fields.
#include <string>

#include "platform/engine/render/TextStyle.hpp"
#include "platform/engine/ui/Graphic.hpp"

namespace engine {

class Text : public Graphic, public TextDisplay {
 public:
  Text() = default;
  explicit Text(std::string value) : text(std::move(value)) {}

  std::string text;
  FontFace font = FontFace::Body;
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  float lineSpacing = 1.0f;
  bool bestFit = false;
  float bestFitMinSize = 12.0f;
  float bestFitMaxSize = 0;  // 0: fontSize
  // With wrap and bestFit: the text stays on one line while that keeps at least this share of its size, and
  // wraps only where one line would shrink it further (captions). 0: wrapped whenever it is wider than the rect.
  float oneLineShare = 0;
  float outlineWidth = 0;
  Color outlineColor{0.05f, 0.07f, 0.15f, 0.9f};
  bool shadow = false;
  Vector2 shadowOffset{3.0f, -4.0f};
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.45f};

  // Caret (byte index into text; -1: none). Single line: a long text scrolls so the caret stays in view.
  int caretIndex = -1;
  bool caretVisible = false;
  Color caretColor = Color::white();
  float caretWidth = 4.0f;

  std::string DisplayedText() const override { return text; }

  TextStyle Style(float size) const;
  // The size the text is drawn at in a rect (fontSize, or the best fit); `wraps`, when given, tells whether it
  // is drawn wrapped at that size.
  float ResolvedFontSize(Rect rect, bool* wraps = nullptr) const;
  // Size of the text at fontSize, wrapped at maxWidth when > 0 and wrap is on.
  Vector2 PreferredSize(float maxWidth = 0) const;

  void DrawGraphic(RenderContext& context, Rect rect) override;

 private:
  // Best-fit cache: measuring is cheap but not free, and labels rarely change.
  mutable std::string fitText_;
  mutable Rect fitRect_;
  mutable float fitSize_ = -1;
  mutable float fitFrom_ = 0, fitMin_ = 0, fitOneLineShare_ = 0;
  mutable bool fitWraps_ = true;

  float LargestFit(Rect rect, float lo, float hi, bool wrapped) const;
};

}  // namespace engine
