/*
 * Turns text into lines of coverage masks with SDL_ttf and measures text without drawing it.
 * Layout resolves the face to a file, opens it at a whole pixel size, wraps the text, splits each
 * line into runs by the font that has the glyphs, and rasterises them into textures; MeasureText
 * shares the wrapping but only sums widths. Impl holds the state: resolved paths, open fonts,
 * laid-out blocks in least-recently-used order, and measurements. Blocks are keyed by face rather
 * than file, so changing the search paths must also clear the caches.
 */
#include "platform/engine/render/FontLibrary.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <list>
#include <unordered_map>

#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace engine {
namespace {

// Beyond this many, Font closes the one unused for longest. Each combination of file, size and
// outline width counts as one.
constexpr std::size_t kMaxOpenFonts = 24;
constexpr std::size_t kMaxMeasures = 2048;

// Candidates in order of preference; FacePath takes the first that exists.
std::vector<std::string> BuiltInPaths(FontFace face) {
  switch (face) {
    case FontFace::Title:
      return {"/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
              "/usr/share/fonts/truetype/league-spartan/LeagueSpartan-Bold.ttf",
              "/usr/local/share/fonts/LeagueSpartan-Bold.otf", "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    case FontFace::Body:
      return {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", "/usr/share/fonts/noto/NotoSans-Regular.ttf",
              "/usr/local/share/fonts/NotoSans-Regular.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    case FontFace::BodyBold:
      return {"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", "/usr/share/fonts/noto/NotoSans-Bold.ttf",
              "/usr/local/share/fonts/NotoSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
  }
  return {};
}

// The order matters: FallbackFor takes the first font that has the character, so the broad DejaVu
// font comes last.
std::vector<std::string> BuiltInFallbacks() {
  const char* dir = "/usr/share/fonts/truetype/noto/";
  const char* names[] = {
      "NotoSans-Regular.ttf",           "NotoSansArabic-Regular.ttf",   "NotoSansHebrew-Regular.ttf",
      "NotoSansDevanagari-Regular.ttf", "NotoSansBengali-Regular.ttf",  "NotoSansThai-Regular.ttf",
      "NotoSansTamil-Regular.ttf",      "NotoSansTelugu-Regular.ttf",   "NotoSansGujarati-Regular.ttf",
      "NotoSansGurmukhi-Regular.ttf",   "NotoSansKannada-Regular.ttf",  "NotoSansMalayalam-Regular.ttf",
      "NotoSansArmenian-Regular.ttf",   "NotoSansGeorgian-Regular.ttf", "NotoSansKhmer-Regular.ttf",
      "NotoSansLao-Regular.ttf",        "NotoSansMyanmar-Regular.ttf",  "NotoSansSinhala-Regular.ttf",
      "NotoSansEthiopic-Regular.ttf",   "NotoSansSymbols-Regular.ttf",  "NotoSansSymbols2-Regular.ttf",
      "NotoSansMath-Regular.ttf"};
  std::vector<std::string> out;
  for (const char* n : names) out.push_back(std::string(dir) + n);
  out.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return out;
}

// Bold text borrows bold letters first, so a Cyrillic title keeps the weight of the Latin ones.
std::vector<std::string> BuiltInBoldFallbacks() {
  std::vector<std::string> out{"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
                               "/usr/share/fonts/noto/NotoSans-Bold.ttf"};
  // The regular fonts follow, so scripts without a bold file in this list are still drawn.
  for (std::string& path : BuiltInFallbacks()) out.push_back(std::move(path));
  return out;
}

bool IsBold(FontFace face) { return face != FontFace::Body; }

// Decodes one code point; malformed bytes come out as U+FFFD, one byte at a time.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  // The caller must pass i < s.size(). Every path moves i forward by at least one byte, so
  // decoding loops come to an end.
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](std::size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // The lead byte gives the length. 0 marks a byte that cannot start a sequence, such as a stray
  // continuation byte.
  int len = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < len; ++k)
    if (!cont(i + static_cast<std::size_t>(k))) {
      // Only the lead byte is skipped, so a valid character right after a cut-off sequence is
      // still decoded.
      ++i;
      return 0xFFFD;
    }
  // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. C3 A9 becomes (3 << 6) | 0x29 = 0xE9.
  char32_t cp = b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
  i += static_cast<std::size_t>(len);
  return cp;
}

// Expects a code point of at most 0x10FFFF; SplitRuns replaces anything larger before calling.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// A stretch of text drawn with one font. The index refers to the list that Fallbacks returns for
// the same face.
struct Run {
  int font;  // -1 main face, else fallback index
  std::string text;
};

}  // namespace

struct FontLibrary::Impl {
  // The outcome of the file search is remembered in looked, even when nothing was found, and
  // warned limits the log to one message per face until the paths are set again.
  struct FaceState {
    std::vector<std::string> paths = {};
    std::string resolved = {};
    bool looked = false;
    bool warned = false;
  };
  // A null font records a failed open, so the file is not tried and logged again on every call
  // while the entry lasts.
  struct OpenFont {
    TTF_Font* font = nullptr;
    std::uint64_t lastUse = 0;
  };
  // The key is stored here as well as in index, so Evict can find the index entry from the list
  // node.
  struct Entry {
    std::string key;
    TextBlock block;
    std::size_t bytes = 0;
    int lastFrame = -1;
  };

  bool ttfReady = false;
  // A failed start is final: later calls return at once without another attempt or message.
  bool ttfFailed = false;
  std::array<FaceState, 3> faces;
  std::vector<std::string> fallbackPaths = BuiltInFallbacks();
  std::vector<std::string> boldFallbackPaths = BuiltInBoldFallbacks();
  std::array<std::vector<std::string>, 2> fallbackResolved;  // regular, bold; only those that exist
  bool fallbacksLooked = false;
  std::unordered_map<std::string, OpenFont> open;  // key: path#size
  std::uint64_t useCounter = 0;

  // A list, because its nodes stay in place when others are added, moved or removed. index holds
  // iterators into it and Layout hands out pointers to its blocks.
  std::list<Entry> lru;  // front: most recently used
  std::unordered_map<std::string, std::list<Entry>::iterator> index;
  // bytes is the sum of Entry::bytes over lru and must change together with the list.
  std::size_t bytes = 0, maxEntries = 768, maxBytes = FontLibrary::kDefaultCacheBytes;

  // Sizes at the whole-pixel font size, before MeasureText scales them to the size asked for.
  std::unordered_map<std::string, Vector2> measures;

  // Shared by MeasureText and Layout and overwritten by each call, so a key that has to last must
  // be copied.
  std::string keyScratch;

  Impl() {
    // Face values serve directly as indices, so the count here, the size of faces and the names in
    // FacePath must agree with the FontFace enum.
    for (int f = 0; f < 3; ++f) faces[static_cast<std::size_t>(f)].paths = BuiltInPaths(static_cast<FontFace>(f));
  }
  ~Impl() { CloseAll(); }

  void CloseAll() {
    for (auto& [k, f] : open)
      if (f.font) TTF_CloseFont(f.font);
    open.clear();
  }

  bool EnsureTtf() {
    if (ttfReady) return true;
    if (ttfFailed) return false;
    // If SDL_ttf is already running it is used as it is, without a second start.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      ttfFailed = true;
      Log::Error("Text is off: the font library could not start ({})", TTF_GetError());
      return false;
    }
    ttfReady = true;
    return true;
  }

  // Searches the disk once per face. A font file that appears later goes unnoticed until
  // SetSearchPaths resets the state. Null means there is no usable file.
  const std::string* FacePath(FontFace face) {
    FaceState& st = faces[static_cast<std::size_t>(face)];
    if (!st.looked) {
      st.looked = true;
      // With an error code, is_regular_file reports an unreadable path as absent instead of
      // throwing.
      std::error_code ec;
      for (auto& p : st.paths)
        if (std::filesystem::is_regular_file(p, ec)) {
          st.resolved = p;
          break;
        }
    }
    if (st.resolved.empty()) {
      if (!st.warned) {
        st.warned = true;
        static const char* names[] = {"Title", "Body", "BodyBold"};
        Log::Warning("Font for {} text not found; its text is not drawn", names[static_cast<int>(face)]);
      }
      return nullptr;
    }
    return &st.resolved;
  }

  const std::vector<std::string>& Fallbacks(FontFace face) {
    if (!fallbacksLooked) {
      fallbacksLooked = true;
      std::error_code ec;
      // Both weights are resolved in one go, since a single flag covers them.
      for (std::size_t k = 0; k < fallbackResolved.size(); ++k) {
        fallbackResolved[k].clear();
        for (auto& p : k == 0 ? fallbackPaths : boldFallbackPaths)
          if (std::filesystem::is_regular_file(p, ec)) fallbackResolved[k].push_back(p);
      }
    }
    return fallbackResolved[IsBold(face) ? 1 : 0];
  }

  // The fallback that draws `cp` for `face` (-1: none does).
  int FallbackFor(FontFace face, int size, char32_t cp) {
    const auto& fb = Fallbacks(face);
    // The position in the list is the priority. Fonts are opened as the search goes along, so a
    // character near the end of the list costs more the first time.
    for (std::size_t k = 0; k < fb.size(); ++k) {
      TTF_Font* f = Font(fb[k], size);
      if (f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) return static_cast<int>(k);
    }
    return -1;
  }

  // Outlined faces are opened apart: switching a face's outline on and off would flush its glyph cache.
  TTF_Font* Font(const std::string& path, int size, int outline = 0) {
    if (!EnsureTtf()) return nullptr;
    // The outline width is part of the key, so a plain and an outlined copy of the same file are
    // separate entries.
    std::string key = path + "#" + std::to_string(size) + "#" + std::to_string(outline);
    auto it = open.find(key);
    if (it != open.end()) {
      // A rising counter, not a time, orders the uses, so no two entries tie.
      it->second.lastUse = ++useCounter;
      return it->second.font;
    }
    if (open.size() >= kMaxOpenFonts) {
      auto oldest = std::min_element(open.begin(), open.end(),
                                     [](auto& a, auto& b) { return a.second.lastUse < b.second.lastUse; });
      if (oldest->second.font) TTF_CloseFont(oldest->second.font);
      open.erase(oldest);
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
      Log::Warning("Font {} could not be opened: {}", path, TTF_GetError());
    } else {
      TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
      if (outline > 0) TTF_SetFontOutline(font, outline);
    }
    // Stored even when font is null, which is how failures are remembered.
    open[key] = {font, ++useCounter};
    return font;
  }

  // Splits text into runs by the first face that has each character (the main face when none has it).
  void SplitRuns(FontFace face, TTF_Font* main, int size, std::string_view text, std::vector<Run>& runs) {
    runs.clear();
    std::size_t i = 0;
    while (i < text.size()) {
      char32_t cp = NextCodePoint(text, i);
      // The decoder checks only the byte pattern, so ED A0 80 comes out as the surrogate D800 and
      // F4 90 80 80 as 110000. Neither is a valid character, so both are replaced.
      if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
      int font = -1;
      // ASCII skips the glyph lookup and stays with the main face, which keeps plain text cheap.
      if (cp > 0x7F && !TTF_GlyphIsProvided32(main, static_cast<Uint32>(cp))) font = FallbackFor(face, size, cp);
      // Spaces and joiners stay with the run they are in. Runs are re-encoded, so malformed bytes reach
      // the font library as U+FFFD.
      if (runs.empty() || !(runs.back().font == font || cp == ' ' || cp == 0x200D || cp == 0x200C))
        runs.push_back({font, std::string()});
      AppendUtf8(runs.back().text, cp);
    }
  }

  // Turns a run's index back into an open font. If the chosen one cannot be opened, the main font
  // is used, so the result is non-null as long as main is.
  TTF_Font* RunFont(FontFace face, TTF_Font* main, int font, int size, int outline = 0,
                    const std::string* mainPath = nullptr) {
    if (font < 0) {
      if (outline > 0 && mainPath) {
        TTF_Font* f = Font(*mainPath, size, outline);
        return f ? f : main;
      }
      return main;
    }
    const auto& fb = Fallbacks(face);
    TTF_Font* f =
        static_cast<std::size_t>(font) < fb.size() ? Font(fb[static_cast<std::size_t>(font)], size, outline) : nullptr;
    return f ? f : main;
  }

  // Adds up the run widths in whole pixels; a run that cannot be measured adds nothing. runs is
  // only scratch space, passed in so that repeated calls can reuse its storage.
  int Width(FontFace face, TTF_Font* main, int size, std::string_view text, std::vector<Run>& runs) {
    if (text.empty()) return 0;
    SplitRuns(face, main, size, text, runs);
    int total = 0;
    for (auto& r : runs) {
      int w = 0, h = 0;
      if (TTF_SizeUTF8(RunFont(face, main, r.font, size), r.text.c_str(), &w, &h) == 0) total += w;
    }
    return total;
  }

  // Greedy word wrap of one paragraph; words longer than the line break between characters.
  void WrapParagraph(FontFace face, TTF_Font* main, int size, std::string_view para, float wrapPx,
                     std::vector<std::string>& lines) {
    std::vector<Run> runs;
    // An empty paragraph still yields one empty line, so blank lines keep their height.
    if (wrapPx <= 0 || para.empty()) {
      lines.emplace_back(para);
      return;
    }
    std::string line;
    std::size_t i = 0;
    while (i < para.size()) {
      std::size_t wordEnd = para.find(' ', i);
      if (wordEnd == std::string_view::npos) wordEnd = para.size();
      std::string_view word = para.substr(i, wordEnd - i);
      // An empty line takes the word without a space before it, so leading spaces disappear when
      // wrapping is on, while double spaces inside a line survive.
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      if (static_cast<float>(Width(face, main, size, candidate, runs)) <= wrapPx || (line.empty() && word.empty())) {
        line = std::move(candidate);
      } else if (!line.empty() && static_cast<float>(Width(face, main, size, word, runs)) <= wrapPx) {
        // The space at the break is dropped, as the word alone opens the next line.
        lines.push_back(line);
        line = std::string(word);
      } else {
        // Break the word itself.
        if (!line.empty()) {
          lines.push_back(line);
          line.clear();
        }
        std::size_t k = 0;
        while (k < word.size()) {
          std::size_t next = k;
          NextCodePoint(word, next);
          std::string trial = line + std::string(word.substr(k, next - k));
          // A line takes at least one character even if that is wider than wrapPx; otherwise a
          // very narrow width would give endless empty lines.
          if (!line.empty() && static_cast<float>(Width(face, main, size, trial, runs)) > wrapPx) {
            lines.push_back(line);
            line = std::string(word.substr(k, next - k));
          } else {
            // The tail of a broken word stays in line, so the next word can follow it on the same
            // line.
            line = std::move(trial);
          }
          k = next;
        }
      }
      // Steps over the space. One trailing space therefore ends the loop without adding anything.
      i = wordEnd + 1;
    }
    lines.push_back(line);
  }

  void LayoutLines(FontFace face, TTF_Font* main, int size, std::string_view text, float wrapPx,
                   std::vector<std::string>& lines) {
    std::size_t start = 0;
    // Runs once per paragraph and at least once, so empty text gives one line and "a\n" gives two,
    // the second empty.
    while (true) {
      std::size_t nl = text.find('\n', start);
      std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
      // Handles Windows line ends: the \r before the \n would otherwise be treated as a character.
      if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
      WrapParagraph(face, main, size, para, wrapPx, lines);
      if (nl == std::string_view::npos) break;
      start = nl + 1;
    }
  }

  // Renders runs into one coverage mask of `width` x `height`; `outline` > 0 draws the outline glyphs instead.
  // `trim`: rows cut off the top. Borrowed letters with a taller font (Noto beside League Spartan) would push
  // the baseline down and sit lower than the face's own; the empty rows above the face's ascent go, so the
  // baseline stays where the face's own letters have it. A negative `trim` finds the rows to cut (the fill
  // pass) and reports them; the outline pass cuts the same.
  std::vector<std::uint8_t> RasteriseLine(FontFace face, TTF_Font* main, const std::string& mainPath, int size,
                                          const std::string& text, int outline, float& advance, int& width, int& height,
                                          int& trim) {
    std::vector<Run> runs;
    SplitRuns(face, main, size, text, runs);
    struct Piece {
      SDL_Surface* surface;
      int x, y;
    };
    std::vector<Piece> pieces;
    // SDL_ttf reports the descent as a negative number, hence the minus signs.
    int x = 0, ascent = TTF_FontAscent(main), descent = -TTF_FontDescent(main);
    // The highest ascent and deepest descent must be known before any piece is placed. The plain
    // fonts are used in the outline pass too, so both passes agree on the baseline.
    for (auto& r : runs) {
      TTF_Font* f = RunFont(face, main, r.font, size);
      ascent = std::max(ascent, TTF_FontAscent(f));
      descent = std::max(descent, -TTF_FontDescent(f));
    }
    int right = 0;
    for (auto& r : runs) {
      TTF_Font* f = RunFont(face, main, r.font, size);
      int w = 0, h = 0;
      // The advance comes from the plain font even when outlines are drawn, so each outline run
      // starts at the same x as its fill run.
      TTF_SizeUTF8(f, r.text.c_str(), &w, &h);
      TTF_Font* drawWith = outline > 0 ? RunFont(face, main, r.font, size, outline, &mainPath) : f;
      SDL_Surface* s = TTF_RenderUTF8_Blended(drawWith, r.text.c_str(), SDL_Color{255, 255, 255, 255});
      if (s) {
        // Converting to ARGB8888 guarantees 32-bit pixels with alpha in the top byte, which the
        // copy below relies on. The text is drawn white because only its alpha is used.
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (conv) {
          // Shifting each piece down by the difference in ascent puts all baselines on one row:
          // with ascents 26 and 20, the smaller font starts at row 6.
          pieces.push_back({conv, x, ascent - TTF_FontAscent(f)});
          right = std::max(right, x + conv->w);
        }
      }
      x += w;
    }
    advance = static_cast<float>(x);
    // At least one pixel, so a line that renders nothing still gives a valid mask.
    width = std::max(1, right);
    height = std::max(1, ascent + descent + 2 * outline);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (auto& p : pieces) {
      SDL_LockSurface(p.surface);
      for (int yy = 0; yy < p.surface->h; ++yy) {
        int ty = p.y + yy;
        if (ty < 0 || ty >= height) continue;
        // pitch counts bytes and may include padding, so the row is located in bytes before the
        // cast to pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(p.surface->pixels) +
                                                                 yy * p.surface->pitch);
        for (int xx = 0; xx < p.surface->w; ++xx) {
          int tx = p.x + xx;
          if (tx < 0 || tx >= width) continue;
          auto& dst = px[static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) + static_cast<std::size_t>(tx)];
          // Taking the larger value keeps the ink of both pieces where neighbouring runs overlap.
          dst = std::max(dst, static_cast<std::uint8_t>(row[xx] >> 24));
        }
      }
      SDL_UnlockSurface(p.surface);
      SDL_FreeSurface(p.surface);
    }
    if (trim < 0) {
      int firstInk = 0;
      while (firstInk < height && std::all_of(px.begin() + static_cast<std::ptrdiff_t>(firstInk) * width,
                                              px.begin() + static_cast<std::ptrdiff_t>(firstInk + 1) * width,
                                              [](std::uint8_t v) { return v == 0; }))
        ++firstInk;
      // Cuts no row with ink and no more than the extra ascent. With a main ascent of 20, a line
      // ascent of 26 and first ink in row 4, four rows go; with first ink in row 9, six go.
      trim = std::min(firstInk, ascent - TTF_FontAscent(main));
    }
    if (trim > 0 && trim < height) {
      // Both passes lose the same number of rows, so the outline mask stays taller than the fill
      // by twice the outline width, which CoverFill needs for centring.
      px.erase(px.begin(), px.begin() + static_cast<std::ptrdiff_t>(trim) * width);
      height -= trim;
    }
    return px;
  }

  // The outline glyphs are a ring around each contour; covering the fill too (centred, as the outline picture
  // is larger by the outline on each side) lets a shadow be one copy and the fill go on top of it unchanged.
  static void CoverFill(std::vector<std::uint8_t>& outline, int w, int h, const std::vector<std::uint8_t>& fill, int fw,
                        int fh) {
    // Half the difference in height is the outline width, and it serves as the x offset too: an
    // outline of 3 makes the mask 6 rows taller, so off is 3.
    const int off = std::max(0, (h - fh) / 2);
    for (int y = 0; y < fh && y + off < h; ++y)
      for (int x = 0; x < fw && x + off < w; ++x) {
        auto& o = outline[static_cast<std::size_t>(y + off) * static_cast<std::size_t>(w) +
                          static_cast<std::size_t>(x + off)];
        const unsigned f =
            fill[static_cast<std::size_t>(y) * static_cast<std::size_t>(fw) + static_cast<std::size_t>(x)];
        // Lays the fill over the ring, with 127 added for rounding. Fill 255 gives 255, fill 0
        // leaves the ring unchanged, and 128 over 128 gives 128 + 64 = 192.
        o = static_cast<std::uint8_t>(f + (o * (255u - f) + 127u) / 255u);
      }
  }

  void Touch(std::list<Entry>::iterator it) {
    it->lastFrame = Time::frameCount;
    // splice relinks the node without copying it, so the iterator in index and pointers to the
    // block remain valid.
    if (it != lru.begin()) lru.splice(lru.begin(), lru, it);
  }

  // Touch stamps the frame and moves the entry to the front, so if the last entry was used this
  // frame, the others were too and the loop can stop. The cache may exceed its limits until a
  // later frame.
  void Evict() {
    // Entries used this frame stay: their textures may still be waiting in a batch.
    while ((lru.size() > maxEntries || bytes > maxBytes) && !lru.empty() && lru.back().lastFrame != Time::frameCount) {
      bytes -= lru.back().bytes;
      // The index entry goes first, as the key lives in the node that pop_back destroys.
      index.erase(lru.back().key);
      lru.pop_back();
    }
  }
};

FontLibrary& FontLibrary::Get() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl type.
FontLibrary::~FontLibrary() = default;

bool FontLibrary::Available(FontFace face) { return impl_->FacePath(face) != nullptr; }

void FontLibrary::SetSearchPaths(FontFace face, std::vector<std::string> paths) {
  auto& st = impl_->faces[static_cast<std::size_t>(face)];
  // Resets looked and warned as well, so the next use searches the new paths and may warn again.
  // An empty list restores the built-in paths.
  st = {};
  st.paths = paths.empty() ? BuiltInPaths(face) : std::move(paths);
  // Destroys the cached blocks, so pointers obtained from Layout earlier must not be used
  // afterwards. SetFallbackPaths and ClearCache itself have the same effect.
  ClearCache();
  impl_->CloseAll();
}

void FontLibrary::SetFallbackPaths(std::vector<std::string> paths) {
  // The same list serves both weights and is copied here before the move below empties it. Unlike
  // in SetSearchPaths, an empty list means no fallbacks at all.
  impl_->boldFallbackPaths = paths;
  impl_->fallbackPaths = std::move(paths);
  impl_->fallbacksLooked = false;
  ClearCache();
  impl_->CloseAll();
}

void FontLibrary::SetCacheLimits(std::size_t maxEntries, std::size_t maxBytes) {
  impl_->maxEntries = std::max<std::size_t>(1, maxEntries);
  impl_->maxBytes = maxBytes;
  impl_->Evict();
}

std::size_t FontLibrary::cachedEntries() const { return impl_->lru.size(); }
std::size_t FontLibrary::cachedBytes() const { return impl_->bytes; }

void FontLibrary::ClearCache() {
  impl_->lru.clear();
  impl_->index.clear();
  impl_->measures.clear();
  impl_->bytes = 0;
}

float FontLibrary::LineHeight(const TextStyle& style) {
  const std::string* path = impl_->FacePath(style.face);
  if (!path) return 0;
  int size = std::clamp(static_cast<int>(std::lround(style.size)), 1, 512);
  TTF_Font* font = impl_->Font(*path, size);
  if (!font) return 0;
  // Fonts open at whole sizes only, so the result is scaled to the size asked for: 10.4 opens at
  // 10 and is multiplied by 1.04.
  return static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing * style.size / static_cast<float>(size);
}

Vector2 FontLibrary::MeasureText(const TextStyle& style, std::string_view utf8, float maxWidth) {
  if (utf8.empty() || style.size <= 0) return {};
  const std::string* path = impl_->FacePath(style.face);
  if (!path) return {};
  const int size = std::clamp(static_cast<int>(std::lround(style.size)), 1, 512);
  TTF_Font* font = impl_->Font(*path, size);
  if (!font) return {};
  const float k = style.size / static_cast<float>(size);  // from the whole-pixel size back to the asked one
  // The width limit is converted to the opened size, where the words are measured. At size 10.4, k
  // is 1.04 and a limit of 104 becomes 100.
  const float wrapPx = style.wrap && maxWidth > 0 ? maxWidth / k : 0.0f;
  std::string& key = impl_->keyScratch;
  key.clear();  // reused: no allocation once it has grown
  // The exact style size is not in the key, because the stored value is unscaled: without
  // wrapping, 9.8 and 10.4 share one entry and each applies its own k.
  fmt::format_to(std::back_inserter(key), "{}|{}|{}|{}|", static_cast<int>(style.face), size, wrapPx,
                 style.lineSpacing);
  // The text goes last, so a '|' inside it cannot be mistaken for a field separator.
  key.append(utf8);
  if (auto it = impl_->measures.find(key); it != impl_->measures.end()) return it->second * k;
  std::vector<std::string> lines;
  impl_->LayoutLines(style.face, font, size, utf8, wrapPx, lines);
  std::vector<Run> runs;
  int widest = 0;
  for (auto& l : lines) widest = std::max(widest, impl_->Width(style.face, font, size, l, runs));
  Vector2 result{static_cast<float>(widest),
                 static_cast<float>(lines.size()) * static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing};
  // A full table is emptied at once instead of tracking the age of each entry; the next calls
  // simply measure again.
  if (impl_->measures.size() >= kMaxMeasures) impl_->measures.clear();
  impl_->measures.emplace(key, result);
  return result * k;
}

// Returns the file that would draw the character: the face's own if it has the glyph, else the
// first suitable fallback, else an empty string.
std::string FontLibrary::GlyphSource(FontFace face, char32_t codePoint) {
  const std::string* path = impl_->FacePath(face);
  if (!path) return {};
  constexpr int kProbeSize = 32;  // coverage does not depend on the size
  TTF_Font* main = impl_->Font(*path, kProbeSize);
  if (!main) return {};
  if (TTF_GlyphIsProvided32(main, static_cast<Uint32>(codePoint))) return *path;
  const int k = impl_->FallbackFor(face, kProbeSize, codePoint);
  return k < 0 ? std::string() : impl_->Fallbacks(face)[static_cast<std::size_t>(k)];
}

std::vector<char32_t> FontLibrary::MissingGlyphs(FontFace face, std::string_view utf8) {
  std::vector<char32_t> missing;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = NextCodePoint(utf8, i);
    // Line breaks are layout, not glyphs; a malformed byte decodes as U+FFFD and is reported as missing.
    if (cp == '\n' || cp == '\r') continue;
    const bool malformed = cp == 0xFFFD;
    // Malformed input is tested first, so U+FFFD is reported even when a font has a glyph for it.
    // Each character is listed once, in order of first appearance.
    if ((malformed || GlyphSource(face, cp).empty()) && std::find(missing.begin(), missing.end(), cp) == missing.end())
      missing.push_back(cp);
  }
  return missing;
}

const TextBlock* FontLibrary::Layout(FontFace face, float pixelSize, std::string_view utf8, float wrapWidthPx,
                                     float outlinePx, float lineSpacing) {
  // Null means there is nothing to draw: empty text, no font file, or a file that would not open.
  // Otherwise the block belongs to the cache, and the pointer is good until its entry is evicted
  // or the cache is cleared.
  if (utf8.empty()) return nullptr;
  const std::string* path = impl_->FacePath(face);
  if (!path) return nullptr;
  const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 512);
  const int outline = std::clamp(static_cast<int>(std::lround(outlinePx)), 0, 64);
  // Rounding down keeps lines within the width asked for. The minimum of 1 stops a width such as
  // 0.5 from becoming 0, which means no wrapping.
  const int wrap = wrapWidthPx > 0 ? std::max(1, static_cast<int>(std::floor(wrapWidthPx))) : 0;
  std::string& key = impl_->keyScratch;
  key.clear();
  fmt::format_to(std::back_inserter(key), "{}|{}|{}|{}|{}|", static_cast<int>(face), size, outline, wrap, lineSpacing);
  key.append(utf8);
  if (auto it = impl_->index.find(key); it != impl_->index.end()) {
    impl_->Touch(it->second);
    return &it->second->block;
  }
  TTF_Font* font = impl_->Font(*path, size);
  if (!font) return nullptr;

  // Counts only the layouts actually built; cache hits have returned above.
  ++rasterizations_;
  Impl::Entry entry;
  entry.key = key;
  TextBlock& block = entry.block;
  block.pixelSize = static_cast<float>(size);
  block.outlinePx = static_cast<float>(outline);
  block.ascent = static_cast<float>(TTF_FontAscent(font));
  block.lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * lineSpacing;
  std::vector<std::string> lines;
  impl_->LayoutLines(face, font, size, utf8, static_cast<float>(wrap), lines);
  // An empty line keeps null textures but is still added to the block, so it counts towards the
  // height.
  for (auto& text : lines) {
    TextLine line;
    if (!text.empty()) {
      int fw = 0, fh = 0;
      // -1 asks the fill pass to work out the rows to cut. The fill must come first, because the
      // outline pass reuses that number.
      int trim = -1;
      std::vector<std::uint8_t> fill = impl_->RasteriseLine(face, font, *path, size, text, 0, line.width, fw, fh, trim);
      if (outline > 0) {
        float ignored = 0;
        int ow = 0, oh = 0;
        std::vector<std::uint8_t> ring =
            impl_->RasteriseLine(face, font, *path, size, text, outline, ignored, ow, oh, trim);
        // Has to run before fill is moved into its texture below.
        Impl::CoverFill(ring, ow, oh, fill, fw, fh);
        line.outline = Texture::CreateMask(ow, oh, std::move(ring), FilterMode::Bilinear, "text outline");
      }
      line.fill = Texture::CreateMask(fw, fh, std::move(fill), FilterMode::Bilinear, "text");
    }
    for (const TextureHandle* t : {&line.fill, &line.outline})
      if (*t) entry.bytes += (*t)->byteSize();
    block.width = std::max(block.width, line.width);
    block.lines.push_back(std::move(line));
  }
  block.height = static_cast<float>(block.lines.size()) * block.lineHeight;
  // The stamp must be set before Evict runs, since entries of the current frame are kept. That
  // lets the new block survive even if it alone exceeds maxBytes.
  entry.lastFrame = Time::frameCount;
  impl_->bytes += entry.bytes;
  impl_->lru.push_front(std::move(entry));
  // entry has been moved from by now, so the key is read from the node in the list.
  impl_->index[impl_->lru.front().key] = impl_->lru.begin();
  impl_->Evict();
  return &impl_->lru.front().block;
}

}  // namespace engine
