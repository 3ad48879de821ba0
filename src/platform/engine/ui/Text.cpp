#include "platform/engine/ui/Text.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/FontLibrary.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace engine {
namespace {

int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right

constexpr float kWordRoom = 0.95f;

float LongestWordWidth(const TextStyle& style, std::string_view text) {
  float widest = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(" \n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start)
      widest = std::max(widest, FontLibrary::Get().MeasureText(style, text.substr(start, end - start)).x);
    start = end + 1;
  }
  return widest;
}

}  // namespace

TextStyle Text::Style(float size) const {
  Color c = DrawColor();
  TextStyle s;
  s.face = font;
  s.size = size;
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  s.outlineWidth = outlineWidth * size / std::max(1.0f, fontSize);
  s.outlineColor = outlineColor.WithAlpha(outlineColor.a * c.a);
  s.shadow = shadow;
  s.shadowOffset = shadowOffset;
  s.shadowColor = shadowColor.WithAlpha(shadowColor.a * c.a);
  return s;
}

Vector2 Text::PreferredSize(float maxWidth) const {
  return FontLibrary::Get().MeasureText(Style(fontSize), text, wrap ? maxWidth : 0);
}

float Text::ResolvedFontSize(Rect rect, bool* wraps) const {
  if (wraps) *wraps = wrap;
  if (!bestFit || text.empty()) return fontSize;
  float hi = bestFitMaxSize > 0 ? bestFitMaxSize : fontSize;
  float lo = std::min(bestFitMinSize, hi);
  if (fitSize_ < 0 || fitText_ != text || fitRect_ != rect || fitFrom_ != hi || fitMin_ != lo ||
      fitOneLineShare_ != oneLineShare) {
    fitWraps_ = wrap;
    fitSize_ = -1;
    if (wrap && oneLineShare > 0) {
      // One line while it keeps most of its size; two or more only where that would shrink it too far.
      const float oneLine = LargestFit(rect, lo, hi, false);
      if (oneLine >= hi * oneLineShare) {
        fitWraps_ = false;
        fitSize_ = oneLine;
      }
    }
    if (fitSize_ < 0) fitSize_ = LargestFit(rect, lo, hi, wrap);
    fitText_ = text;
    fitRect_ = rect;
    fitFrom_ = hi;
    fitMin_ = lo;
    fitOneLineShare_ = oneLineShare;
  }
  if (wraps) *wraps = fitWraps_;
  return fitSize_;
}

float Text::LargestFit(Rect rect, float lo, float hi, bool wrapped) const {
  auto fits = [&](float size) {
    TextStyle style = Style(size);
    style.wrap = wrapped;
    Vector2 s = FontLibrary::Get().MeasureText(style, text, wrapped ? rect.width : 0);
    if (s.x > rect.width + 0.5f || s.y > rect.height + 0.5f) return false;
    if (!wrapped) return true;
    // Wrapped text shrinks further rather than break a word between its letters, with room for the drawn size
    // being rounded to whole pixels (a word that only just fits here could break on screen).
    style.wrap = false;
    return LongestWordWidth(style, text) <= rect.width * kWordRoom;
  };
  if (fits(hi)) return hi;
  // Whole sizes are enough: text is rasterised at whole pixel sizes anyway.
  float best = lo;
  int a = static_cast<int>(std::ceil(lo)), b = static_cast<int>(std::floor(hi));
  while (a <= b) {
    int mid = (a + b) / 2;
    if (fits(static_cast<float>(mid))) {
      best = static_cast<float>(mid);
      a = mid + 1;
    } else {
      b = mid - 1;
    }
  }
  return best;
}

void Text::DrawGraphic(RenderContext& ctx, Rect rect) {
  bool showCaret = caretIndex >= 0 && caretVisible;
  if (text.empty() && !showCaret) return;
  bool wraps = wrap;
  float size = ResolvedFontSize(rect, &wraps);
  TextStyle style = Style(size);
  style.wrap = wraps;
  // A label that grows or shrinks on screen takes the coarse sizes until it holds still.
  style.coarseSizes = SizeChanging(ctx.pixelScale());
  Color c = DrawColor();
  if (caretIndex < 0) {
    ctx.DrawText(style, text, rect, alignment, c);
    return;
  }

  // Edited text: one line; when it is wider than the box it scrolls so the caret stays inside.
  style.wrap = false;
  std::size_t at = std::min(static_cast<std::size_t>(caretIndex), text.size());
  float full = text.empty() ? 0 : ctx.MeasureText(style, text).x;
  float before = at == 0 ? 0 : ctx.MeasureText(style, std::string_view(text).substr(0, at)).x;
  float room = rect.width - caretWidth;
  float startX;
  bool scrolled = full > room;
  if (scrolled)
    startX = rect.x + std::min(0.0f, room - before);
  else if (Column(alignment) == 1)
    startX = rect.x + (rect.width - full) * 0.5f;
  else if (Column(alignment) == 2)
    startX = rect.x + rect.width - full;
  else
    startX = rect.x;
  if (scrolled) ctx.PushClipRect(rect);
  if (!text.empty())
    ctx.DrawText(style, text, {startX, rect.y, std::max(full, rect.width) + caretWidth, rect.height},
                 static_cast<TextAnchor>(Row(alignment) * 3), c);
  if (showCaret) {
    float h = size * 1.15f;
    float y = Row(alignment) == 0   ? rect.y + rect.height - h
              : Row(alignment) == 2 ? rect.y
                                    : rect.y + (rect.height - h) * 0.5f;
    Color cc = ApplyState(caretColor);
    ctx.FillRect({startX + before, y, caretWidth, h}, cc);
  }
  if (scrolled) ctx.PopClipRect();
}

}  // namespace engine
