#pragma once
// Fonts and laid-out text. Faces are found on the system by known paths (no fontconfig); characters a face
// lacks come from fallback Noto faces (Cyrillic, Arabic, Devanagari, Thai, ...; bold faces take Noto Sans Bold
// first). Laid-out, rasterised text is cached as textures (key: face, pixel size, text, wrap width, outline)
// with least-recently-used eviction, so the same text is never rasterised twice while it stays in use. A
// missing font is logged once and its text is skipped. Measuring never rasterises. Main thread only. Glyphs are
// kept as coverage masks (one byte a pixel) and tinted when drawn, so a colour change costs nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/engine/render/TextStyle.hpp"
#include "platform/engine/render/Texture.hpp"

namespace engine {

// One laid-out line of a text block, rasterised.
struct TextLine {
  TextureHandle fill;     // mask of the glyphs; tinted with the text colour
  TextureHandle outline;  // mask of the outlined glyphs, fill included (null without an outline); `outlinePx`
                          // larger on each side
  float width = 0;        // advance width in pixels (without the outline)
  float offsetX = 0;      // pixels from the line's start to the fill texture's left edge
};

struct TextBlock {
  std::vector<TextLine> lines;
  float pixelSize = 0;   // the size it was rasterised at
  float lineHeight = 0;  // pixels between baselines (font line skip times lineSpacing)
  float ascent = 0;
  float outlinePx = 0;
  float width = 0;   // widest line, pixels
  float height = 0;  // lines * lineHeight, pixels
};

class FontLibrary {
 public:
  static FontLibrary& Get();

  // Size of `text` in the style's local units: the widest line and lines * line height. With a
  // maxWidth > 0 and style.wrap, lines wrap there (local units).
  Vector2 MeasureText(const TextStyle& style, std::string_view utf8, float maxWidth = 0);
  // Line height in local units.
  float LineHeight(const TextStyle& style);
  // Laid out and rasterised at `pixelSize` (rounded), wrapped at wrapWidthPx when > 0. Null when the face
  // is missing or the text is empty. Cached; the pointer stays valid until the next Layout call.
  const TextBlock* Layout(FontFace face, float pixelSize, std::string_view utf8, float wrapWidthPx, float outlinePx,
                          float lineSpacing);

  // The font file that draws `codePoint` in `face`: the face's own, else the first fallback that has it; empty
  // when none does (the text would show a replacement box there).
  std::string GlyphSource(FontFace face, char32_t codePoint);
  // The code points of `utf8` that no font draws in `face`, each once, in order of appearance (line breaks
  // count as layout; malformed bytes as U+FFFD). Without the face itself every code point is missing.
  std::vector<char32_t> MissingGlyphs(FontFace face, std::string_view utf8);

  // Whether the face could be opened (it is looked up once).
  bool Available(FontFace face);
  // Candidate files for a face, first found wins; replaces the built-in list (tests use it to simulate a
  // missing font). Empty restores the built-in list. Drops cached text and open fonts.
  void SetSearchPaths(FontFace face, std::vector<std::string> paths);
  // Fallback faces for characters the main face lacks; replaces the built-in list.
  void SetFallbackPaths(std::vector<std::string> paths);

  // Cache limits: entries and bytes of masks, least recently drawn out first (what was drawn this frame
  // stays). The uploaded copies the renderer makes of them are bounded by its own budget.
  static constexpr std::size_t kDefaultCacheBytes = 12u << 20;
  void SetCacheLimits(std::size_t maxEntries, std::size_t maxBytes);
  std::size_t cachedEntries() const;
  std::size_t cachedBytes() const;
  // Text blocks rasterised since start (tests count cache misses with it).
  std::uint64_t rasterizations() const { return rasterizations_; }
  void ClearCache();

  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

 private:
  FontLibrary();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::uint64_t rasterizations_ = 0;
};

}  // namespace engine
