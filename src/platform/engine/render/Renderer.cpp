#include "platform/engine/render/Renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/FileWrite.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/render/Drawable.hpp"
#include "platform/engine/render/KeptPictures.hpp"
#include "platform/engine/render/LookHash.hpp"
#include "platform/engine/render/RendererChoice.hpp"
#include "platform/engine/render/ScreenLayer.hpp"
#include "platform/engine/render/Window.hpp"

namespace engine {

static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(RenderVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(RenderVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

Renderer* current = nullptr;

struct Uploaded {
  SDL_Texture* texture = nullptr;
  std::uint64_t version = 0;
  bool opaque = false;                // every texel fully opaque
  int width = 0, height = 0;          // as uploaded (tiny textures repeated)
  int solidTop = 0, solidBottom = 0;  // the tallest run of rows with every texel opaque (uploaded rows)
  int inkTop = 0, inkBottom = 0;      // the rows with anything not transparent
  std::uint64_t lastFrame = 0;        // drawn last
  std::size_t bytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
};

// Hands batches to SDL_RenderGeometry, uploading textures on first use and after they change.
// Textures are kept by SDL; their repaintable CPU pixels are dropped after upload.
class SdlBackend final : public RenderBackend {
 public:
  SDL_Renderer* renderer = nullptr;
  std::unordered_map<std::uint64_t, Uploaded> textures;
  std::vector<std::uint32_t> convert;
  // Text lines composed in the colours they were drawn in (key: masks and colours). SDL's software renderer
  // copies a tinted picture at a third of an untinted one's speed, so a line is composed once and copied plain.
  struct ComposedLine {
    SDL_Texture* texture = nullptr;
    std::uint64_t fill = 0, outline = 0;
    int width = 0, height = 0;
    std::uint64_t lastFrame = 0;
    std::size_t bytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
  };
  std::unordered_map<std::uint64_t, ComposedLine> lines;
  std::uint64_t frame = 0;
  std::size_t uploadedBytes = 0;
  RenderBudget budget;
  KeptPictures kept{budget.keptPictureBytes};
  bool clipped = false;
  SDL_Rect clip{};
  bool warned = false;
  // Kept shapes and pictures pay off only where SDL blends in software; a GPU draws the triangles faster.
  bool software = true;
  // The surface a software renderer draws into (the window's, or the headless one).
  std::function<SDL_Surface*()> targetSurface;

  SdlBackend() {
    Texture::WatchDestroyed(true);
    kept.restoreClip = [this] { SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr); };
    kept.blendTarget = [this](SDL_Rect& c) {
      SDL_Surface* s = OwnBlendTarget();
      if (s) c = clipped ? clip : SDL_Rect{0, 0, s->w, s->h};
      return s;
    };
  }
  ~SdlBackend() override {
    DropAll();
    Texture::WatchDestroyed(false);
  }
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void DropAll() {
    for (auto& [id, up] : textures)
      if (up.texture) SDL_DestroyTexture(up.texture);
    textures.clear();
    for (auto& [key, line] : lines) SDL_DestroyTexture(line.texture);
    lines.clear();
    uploadedBytes = 0;
    kept.DropAll();
  }

  // Kept shapes and pictures only where SDL draws in software.
  bool HasPicture(std::uint64_t key) override { return software && kept.Has(key); }
  bool BeginPicture(std::uint64_t key, int w, int h, bool lasting) override {
    return software && kept.Begin(key, w, h, lasting);
  }
  void EndPicture() override { kept.End(); }
  void DrawPicture(std::uint64_t key, int x, int y) override { kept.Draw(key, x, y); }
  void DrawPictureScaled(std::uint64_t key, const PixelRect& dest) override { kept.DrawScaled(key, dest); }
  bool BeginTurnedPicture(std::uint64_t key, int w, int h) override { return software && kept.BeginTurned(key, w, h); }
  bool DrawTurnedPicture(std::uint64_t key, const Affine2& targetToPicture, const PixelRect& box) override {
    return software && kept.DrawTurned(key, targetToPicture, box);
  }
  bool DrawShape(std::span<const RenderVertex> vertices, std::span<const int> indices) override {
    return software && kept.DrawShape(vertices, indices);
  }

  void NextFrame() {
    ++frame;
    kept.renderer = renderer;  // made anew on a resize
    kept.NextFrame();
    // A line whose colour moves makes a composed copy a frame: copies not drawn in the last frame go.
    std::erase_if(lines, [&](auto& entry) {
      const bool stale = entry.second.lastFrame + 1 < frame;
      if (stale) {
        SDL_DestroyTexture(entry.second.texture);
        uploadedBytes -= entry.second.bytes();
      }
      return stale;
    });
  }

  bool AcceptsPictures() const override { return software; }

  // After a frame: uploaded textures least recently drawn go until the rest fit the budget (what this frame
  // drew stays); drawn again, they go up again.
  void TrimUploads() {
    if (uploadedBytes <= budget.uploadedBytes) return;
    struct Aged {
      std::uint64_t lastFrame, key;
      bool line;
      bool operator<(const Aged& o) const { return lastFrame < o.lastFrame; }
    };
    std::vector<Aged> byAge;
    for (auto& [id, up] : textures)
      if (up.texture && up.lastFrame != frame) byAge.push_back({up.lastFrame, id, false});
    for (auto& [key, line] : lines)
      if (line.lastFrame != frame) byAge.push_back({line.lastFrame, key, true});
    std::sort(byAge.begin(), byAge.end());
    for (const Aged& a : byAge) {
      if (uploadedBytes <= budget.uploadedBytes) break;
      if (a.line) {
        auto it = lines.find(a.key);
        uploadedBytes -= it->second.bytes();
        SDL_DestroyTexture(it->second.texture);
        lines.erase(it);
      } else {
        auto it = textures.find(a.key);
        uploadedBytes -= it->second.bytes();
        SDL_DestroyTexture(it->second.texture);
        textures.erase(it);
      }
    }
  }

  void DropDestroyed() {
    const std::vector<std::uint64_t> gone = Texture::TakeDestroyedIds();
    if (!gone.empty() && !lines.empty())
      std::erase_if(lines, [&](auto& entry) {
        const ComposedLine& line = entry.second;
        const bool dead = std::find(gone.begin(), gone.end(), line.fill) != gone.end() ||
                          (line.outline && std::find(gone.begin(), gone.end(), line.outline) != gone.end());
        if (dead) {
          SDL_DestroyTexture(line.texture);
          uploadedBytes -= line.bytes();
        }
        return dead;
      });
    for (std::uint64_t id : gone) {
      auto it = textures.find(id);
      if (it == textures.end()) continue;
      if (it->second.texture) {
        SDL_DestroyTexture(it->second.texture);
        uploadedBytes -= it->second.bytes();
      }
      textures.erase(it);
    }
  }

  SDL_Texture* Get(const Texture& t) {
    Uploaded& up = textures[t.id()];
    up.lastFrame = frame;
    if (up.texture && up.version == t.version()) return up.texture;
    // SDL's software triangle filler samples only the first texel along an axis shorter than 4, so tiny
    // textures are uploaded repeated up to that size; texture coordinates are normalised, so nothing moves.
    const int fx = t.width() < 4 ? (3 + t.width()) / t.width() : 1;
    const int fy = t.height() < 4 ? (3 + t.height()) / t.height() : 1;
    const int w = t.width() * fx, h = t.height() * fy;
    if (!up.texture) {
      up.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
      if (!up.texture) {
        Log::Error("Texture {}x{} could not be uploaded: {}", t.width(), t.height(), SDL_GetError());
        textures.erase(t.id());
        return nullptr;
      }
      SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(up.texture, t.filter() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      up.width = w;
      up.height = h;
      uploadedBytes += up.bytes();
    }
    // Ours are 0xRRGGBBAA; ARGB8888 is what every SDL renderer takes natively.
    const auto& px = t.pixels();
    const auto& mask = t.mask();
    // A mask goes up white with its coverage as alpha, to be tinted when drawn.
    auto texel = [&](std::size_t i) { return t.isMask() ? 0xFFFFFF00u | mask[i] : px[i]; };
    up.opaque = t.isMask() ? std::all_of(mask.begin(), mask.end(), [](std::uint8_t a) { return a == 0xFFu; })
                           : std::all_of(px.begin(), px.end(), [](std::uint32_t p) { return (p & 0xFFu) == 0xFFu; });
    convert.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint32_t p = texel(static_cast<std::size_t>(y / fy) * static_cast<std::size_t>(t.width()) +
                                static_cast<std::size_t>(x / fx));
        convert[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
            (p >> 8) | (p << 24);
      }
    SDL_UpdateTexture(up.texture, nullptr, convert.data(), w * 4);
    up.solidTop = up.solidBottom = 0;
    up.inkTop = h;
    up.inkBottom = 0;
    for (int y = 0, run = 0; y < h; ++y) {
      const auto row = convert.begin() + static_cast<std::ptrdiff_t>(y) * w;
      if (std::any_of(row, row + w, [](std::uint32_t p) { return (p >> 24) != 0; })) {
        up.inkTop = std::min(up.inkTop, y);
        up.inkBottom = y + 1;
      }
      run = std::all_of(row, row + w, [](std::uint32_t p) { return (p >> 24) == 0xFFu; }) ? run + 1 : 0;
      if (run > up.solidBottom - up.solidTop) {
        up.solidTop = y + 1 - run;
        up.solidBottom = y + 1;
      }
    }
    up.version = t.version();
    // SDL keeps its own copy now; a texture that can paint its pixels again does so if this one is lost.
    t.DropPixels();
    return up.texture;
  }

  void Submit(const Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices) override {
    SDL_Texture* tex = texture ? Get(*texture) : nullptr;
    if (texture && !tex) return;
    // Nothing to blend when everything is opaque; a software renderer then just writes pixels.
    // Only the vertices the triangles use: a batch split by opacity shares its vertex list.
    bool opaque = std::all_of(indices.begin(), indices.end(),
                              [&](int i) { return vertices[static_cast<std::size_t>(i)].a == 255; });
    if (texture) opaque = opaque && textures[texture->id()].opaque;
    const SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (tex) {
      SDL_SetTextureBlendMode(tex, mode);
      SDL_SetTextureColorMod(tex, 255, 255, 255);  // a copy may have tinted it
      SDL_SetTextureAlphaMod(tex, 255);
    } else
      SDL_SetRenderDrawBlendMode(renderer, mode);
    if (SDL_RenderGeometry(renderer, tex, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                           static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size())) != 0 &&
        !warned) {
      warned = true;  // once: a broken batch would repeat every frame
      Log::Error("Drawing failed: {}", SDL_GetError());
    }
  }

  bool CopyTextLine(const Texture& fill, const Texture* outline, std::uint32_t fillRgba, std::uint32_t outlineRgba,
                    const PixelRect& rect, std::uint8_t alpha) override {
    // A GPU tints for free; it needs the composed line only to fade an outlined one exactly.
    if ((!software && (alpha == 255 || !outline)) || !fill.isMask() || (outline && !outline->isMask())) return false;
    LookHash key;
    key.Wide(fill.id()).Wide(outline ? outline->id() : 0).Word(fillRgba | 0xFFu).Word(outline ? outlineRgba : 0u);
    auto [it, fresh] = lines.try_emplace(key.value());
    ComposedLine& line = it->second;
    if (fresh) {
      line = Compose(fill, outline, fillRgba, outlineRgba);
      if (!line.texture) {
        lines.erase(it);
        return false;
      }
      uploadedBytes += line.bytes();
    }
    line.lastFrame = frame;
    SDL_SetTextureAlphaMod(line.texture, alpha);
    SDL_SetTextureScaleMode(line.texture,
                            rect.w == line.width && rect.h == line.height ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const SDL_Rect dst{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderCopy(renderer, line.texture, nullptr, &dst);
    return true;
  }

  // Fill over outline, straight alpha, in ARGB8888.
  ComposedLine Compose(const Texture& fill, const Texture* outline, std::uint32_t fillRgba, std::uint32_t outlineRgba) {
    const int w = outline ? outline->width() : fill.width(), h = outline ? outline->height() : fill.height();
    const int fw = fill.width(), fh = fill.height();
    const int off = outline ? std::max(0, (h - fh) / 2) : 0;
    const float oa = static_cast<float>(outlineRgba & 0xFFu) / 255.0f;
    const float fc[3] = {static_cast<float>(fillRgba >> 24), static_cast<float>((fillRgba >> 16) & 0xFFu),
                         static_cast<float>((fillRgba >> 8) & 0xFFu)};
    const float oc[3] = {static_cast<float>(outlineRgba >> 24), static_cast<float>((outlineRgba >> 16) & 0xFFu),
                         static_cast<float>((outlineRgba >> 8) & 0xFFu)};
    convert.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int fx = x - off, fy = y - off;
        const float af =
            fx >= 0 && fy >= 0 && fx < fw && fy < fh
                ? static_cast<float>(fill.mask()[static_cast<std::size_t>(fy) * static_cast<std::size_t>(fw) +
                                                 static_cast<std::size_t>(fx)]) /
                      255.0f
                : 0.0f;
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        // The outline mask covers the fill: what shows of the outline is its cover past the fill's.
        const float cover = outline ? std::max(af, static_cast<float>(outline->mask()[i]) / 255.0f) : af;
        const float ao = (cover - af) * oa, a = af + ao;
        if (a <= 0) continue;
        auto mix = [&](int c) {
          return static_cast<std::uint32_t>(std::lround(std::clamp((fc[c] * af + oc[c] * ao) / a, 0.0f, 255.0f)));
        };
        convert[i] = static_cast<std::uint32_t>(std::lround(a * 255.0f)) << 24 | mix(0) << 16 | mix(1) << 8 | mix(2);
      }
    ComposedLine line;
    line.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!line.texture) return line;
    SDL_UpdateTexture(line.texture, nullptr, convert.data(), w * 4);
    SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    line.fill = fill.id();
    line.outline = outline ? outline->id() : 0;
    line.width = w;
    line.height = h;
    return line;
  }

  bool AcceptsRects() const override { return true; }

  void FillRect(const PixelRect& rect, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) override {
    // SDL blends a translucent fill at a few nanoseconds a pixel: a modal page's dim over the whole screen
    // costs a sixth of a frame. Big ones are blended here, straight into the target.
    constexpr int kBlendOwnArea = 128 * 128;
    if (a != 255 && rect.w * rect.h >= kBlendOwnArea && BlendFill(rect, r, g, b, a)) return;
    SDL_SetRenderDrawBlendMode(renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    const SDL_Rect rr{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRect(renderer, &rr);
  }

  // The target's pixels when drawing goes straight to a surface in a layout blended here; else null.
  SDL_Surface* OwnBlendTarget() {
    if (!software || kept.drawingPicture() || !targetSurface) return nullptr;
    SDL_Surface* s = targetSurface();
    if (!s || !s->pixels ||
        (s->format->format != SDL_PIXELFORMAT_ARGB8888 && s->format->format != SDL_PIXELFORMAT_RGB888))
      return nullptr;
    return s;
  }

  // Colour over the target as SDL's blend does it (alpha too: coverage over what was there), to within one
  // step of rounding.
  bool BlendFill(const PixelRect& rect, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    SDL_Surface* s = OwnBlendTarget();
    if (!s) return false;
    int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    int x1 = std::min(rect.x + rect.w, s->w), y1 = std::min(rect.y + rect.h, s->h);
    if (clipped) {
      x0 = std::max(x0, clip.x);
      y0 = std::max(y0, clip.y);
      x1 = std::min(x1, clip.x + clip.w);
      y1 = std::min(y1, clip.y + clip.h);
    }
    if (x1 <= x0 || y1 <= y0) return true;
    SDL_RenderFlush(renderer);  // what is queued lands first
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    const std::uint32_t alpha = a, keep = 255u - a;
    // Two channels a lane: red and blue, alpha and green, each lane with room for a product of two bytes.
    const std::uint32_t rbAdd = ((static_cast<std::uint32_t>(r) << 16) | b) * alpha;
    const std::uint32_t agAdd = ((255u << 16) | g) * alpha;
    const auto div255 = [](std::uint32_t v) {
      return ((v + 0x00800080u + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
#ifdef __SSE2__
    // The same sums four pixels at a time, a channel a 16-bit lane (a product of two bytes and the rounding fit).
    const __m128i zero = _mm_setzero_si128(), keepLanes = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i addLanes =
        _mm_set_epi16(static_cast<short>(255u * alpha), static_cast<short>(r * alpha), static_cast<short>(g * alpha),
                      static_cast<short>(b * alpha), static_cast<short>(255u * alpha), static_cast<short>(r * alpha),
                      static_cast<short>(g * alpha), static_cast<short>(b * alpha));
    const __m128i half = _mm_set1_epi16(0x80);
    const auto lanes = [&](__m128i d) {
      const __m128i v = _mm_add_epi16(_mm_mullo_epi16(d, keepLanes), addLanes);
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, half), _mm_srli_epi16(v, 8)), 8);
    };
#endif
    for (int y = y0; y < y1; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * s->pitch);
      int x = x0;
#ifdef __SSE2__
      for (; x + 4 <= x1; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(row + x);
        const __m128i d = _mm_loadu_si128(at);
        _mm_storeu_si128(at, _mm_packus_epi16(lanes(_mm_unpacklo_epi8(d, zero)), lanes(_mm_unpackhi_epi8(d, zero))));
      }
#endif
      for (; x < x1; ++x) {
        const std::uint32_t d = row[x];
        const std::uint32_t rb = div255((d & 0x00FF00FFu) * keep + rbAdd);
        const std::uint32_t ag = div255(((d >> 8) & 0x00FF00FFu) * keep + agAdd);
        row[x] = rb | (ag << 8);
      }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return true;
  }

  bool CopyRect(const Texture& texture, float u0, float v0, float u1, float v1, const PixelRect& rect, std::uint8_t r,
                std::uint8_t g, std::uint8_t b, std::uint8_t a) override {
    // Mirrored copies take SDL's rotating path, which allocates and is slower than triangles.
    if (u1 < u0 || v1 < v0) return false;
    SDL_Texture* tex = Get(texture);
    if (!tex) return true;  // not drawable either way; already reported
    const Uploaded& up = textures[texture.id()];
    const float sx0 = u0 * static_cast<float>(up.width), sx1 = u1 * static_cast<float>(up.width);
    const float sy0 = v0 * static_cast<float>(up.height), sy1 = v1 * static_cast<float>(up.height);
    auto whole = [](float f) { return std::fabs(f - std::round(f)) < 0.01f; };
    if (!whole(sx0) || !whole(sx1) || !whole(sy0) || !whole(sy1)) return false;
    const SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
                       static_cast<int>(std::lround(sx1 - sx0)), static_cast<int>(std::lround(sy1 - sy0))};
    if (src.w <= 0 || src.h <= 0) return false;
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, a);
    const SDL_Rect dst{rect.x, rect.y, rect.w, rect.h};
    // Rows where nothing shows through (a silhouette's body) are copied unblended, when rows map one to one.
    const int s0 = std::max(src.y, up.solidTop), s1 = std::min(src.y + src.h, up.solidBottom);
    // Rows with nothing in them are left out.
    const int i0 = std::max(src.y, up.inkTop), i1 = std::min(src.y + src.h, up.inkBottom);
    if (!up.opaque && src.h == dst.h && (s1 - s0 >= 8 || i1 - i0 < src.h)) {
      if (i1 <= i0) return true;
      auto piece = [&](int y0, int y1, SDL_BlendMode mode) {
        if (y1 <= y0) return;
        const SDL_Rect ps{src.x, y0, src.w, y1 - y0}, pd{dst.x, dst.y + (y0 - src.y), dst.w, y1 - y0};
        SDL_SetTextureBlendMode(tex, mode);
        SDL_RenderCopy(renderer, tex, &ps, &pd);
      };
      if (a == 255 && s1 - s0 >= 8) {
        piece(i0, s0, SDL_BLENDMODE_BLEND);
        piece(s0, s1, SDL_BLENDMODE_NONE);
        piece(std::max(s0, s1), i1, SDL_BLENDMODE_BLEND);
      } else
        piece(i0, i1, SDL_BLENDMODE_BLEND);
      return true;
    }
    SDL_SetTextureBlendMode(tex, a == 255 && up.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (SDL_RenderCopy(renderer, tex, &src, &dst) != 0 && !warned) {
      warned = true;
      Log::Error("Drawing failed: {}", SDL_GetError());
    }
    return true;
  }

  void SetClip(const PixelRect* rect) override {
    clipped = rect != nullptr;
    if (!rect) {
      SDL_RenderSetClipRect(renderer, nullptr);
      return;
    }
    // An empty SDL clip rectangle means "no clipping"; keep a one-pixel sliver off-screen instead.
    SDL_Rect r{rect->x, rect->y, rect->w, rect->h};
    if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
    clip = r;
    SDL_RenderSetClipRect(renderer, &r);
  }
};

struct DrawItem {
  int layer;
  int order;
  float z;
  std::uint64_t creation;
  Drawable* drawable;
};

}  // namespace

struct Renderer::Impl {
  SDL_Surface* surface = nullptr;  // headless target
  SdlBackend backend;
  std::unique_ptr<RenderContext> context;
  int width = 1280, height = 720;
  int vsync = -1;
  std::vector<DrawItem> items;
  std::vector<ScreenLayer*> layers;
  std::vector<Camera*> cameras;

  ~Impl() {
    context.reset();
    backend.DropAll();
    if (backend.renderer) SDL_DestroyRenderer(backend.renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

Renderer::Renderer(int width, int height) : renderEveryFrame(false), impl_(std::make_unique<Impl>()) {
  Resize(width, height);
  current = this;
  engine_ = Engine::TryGet();
  if (engine_) engine_->AddModule(this);
}

Renderer::Renderer(Window& window) : renderEveryFrame(true), impl_(std::make_unique<Impl>()), window_(&window) {
  const Uint32 vsync = Application::vSyncCount() > 0 ? SDL_RENDERER_PRESENTVSYNC : 0;
  // A driver named in the environment wins; otherwise the option, with OpenGL asked what it runs on.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  RendererPick pick;
  if (driver && *driver)
    pick = {SDL_strcasecmp(driver, "software") == 0, std::string("SDL_RENDER_DRIVER is ") + driver};
  else
    pick = PickRenderer(GetRendererOption(),
                        GetRendererOption() == RendererOption::Auto ? QueryGlRenderer() : std::string());
  // A software renderer draws into the window's surface, which SDL would otherwise show through an OpenGL
  // texture: on a machine without a GPU that is a second software rasteriser, a fifth of the frame. Shown
  // directly it is a plain copy.
  if (pick.software) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    impl_->backend.renderer = SDL_CreateRenderer(window.handle(), -1, SDL_RENDERER_SOFTWARE | vsync);
  } else {
    int index = -1;
    if (GetRendererOption() == RendererOption::OpenGL && !(driver && *driver))
      for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo di;
        if (SDL_GetRenderDriverInfo(i, &di) == 0 && SDL_strcmp(di.name, "opengl") == 0) index = i;
      }
    impl_->backend.renderer = SDL_CreateRenderer(window.handle(), index, SDL_RENDERER_ACCELERATED | vsync);
  }
  if (!impl_->backend.renderer) {
    Log::Warning("No {} renderer ({}); drawing in software", pick.software ? "software" : "accelerated",
                 SDL_GetError());
    pick = {true, "the one asked for could not be made"};
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    impl_->backend.renderer = SDL_CreateRenderer(window.handle(), -1, SDL_RENDERER_SOFTWARE);
  }
  if (!impl_->backend.renderer) throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
  impl_->vsync = Application::vSyncCount();
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(impl_->backend.renderer, &info) == 0) {
    impl_->backend.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // SDL's software renderer on a window draws into the window's surface.
    if (impl_->backend.software)
      impl_->backend.targetSurface = [&window] { return SDL_GetWindowSurface(window.handle()); };
    Log::Info("Renderer: {} ({})", info.name, pick.reason);
  }
  SDL_SetRenderDrawBlendMode(impl_->backend.renderer, SDL_BLENDMODE_BLEND);
  SDL_GetRendererOutputSize(impl_->backend.renderer, &impl_->width, &impl_->height);
  current = this;
  engine_ = Engine::TryGet();
  if (engine_) engine_->AddModule(this);
}

Renderer::~Renderer() {
  if (engine_ && Engine::TryGet() == engine_) engine_->RemoveModule(this);
  if (current == this) current = nullptr;
}

Renderer* Renderer::TryGet() { return current; }

int Renderer::width() const { return impl_->width; }
int Renderer::height() const { return impl_->height; }
std::size_t Renderer::uploadedTextures() const { return impl_->backend.textures.size(); }
std::size_t Renderer::uploadedBytes() const { return impl_->backend.uploadedBytes; }
std::size_t Renderer::keptPictureBytes() const { return impl_->backend.kept.bytes(); }
const RenderBudget& Renderer::budget() const { return impl_->backend.budget; }

void Renderer::SetBudget(const RenderBudget& budget) {
  impl_->backend.budget = budget;
  impl_->backend.kept.budgetBytes = budget.keptPictureBytes;
  impl_->backend.kept.MakeRoom(0, 0);
  impl_->backend.TrimUploads();
}

void Renderer::Resize(int width, int height) {
  if (window_) return;
  width = std::max(1, width);
  height = std::max(1, height);
  impl_->context.reset();
  impl_->backend.DropAll();
  if (impl_->backend.renderer) SDL_DestroyRenderer(impl_->backend.renderer);
  impl_->backend.renderer = nullptr;
  if (impl_->surface) SDL_FreeSurface(impl_->surface);
  // A software renderer on a plain surface needs no video driver, no display and no SDL_Init.
  impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!impl_->surface) throw std::runtime_error(std::string("no surface: ") + SDL_GetError());
  impl_->backend.renderer = SDL_CreateSoftwareRenderer(impl_->surface);
  impl_->backend.targetSurface = [this] { return impl_->surface; };
  if (!impl_->backend.renderer) throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
  SDL_SetRenderDrawBlendMode(impl_->backend.renderer, SDL_BLENDMODE_BLEND);
  impl_->width = width;
  impl_->height = height;
  Application::SetScreenSize(width, height);
  frameDirty_ = true;
}

void Renderer::Render() {
  frameDirty_ = true;
  if (renderEveryFrame) {
    DrawFrame();
    if (window_) SDL_RenderPresent(impl_->backend.renderer);
  }
}

void Renderer::EndFrame() { impl_->backend.DropDestroyed(); }

void Renderer::RenderNow() {
  DrawFrame();
  if (window_) SDL_RenderPresent(impl_->backend.renderer);
}

void Renderer::EnsureFrame() {
  // A window's back buffer is undefined after present, so it always draws afresh.
  if (window_ || frameDirty_ || renderedFrame_ != Time::frameCount) DrawFrame();
}

void Renderer::DrawFrame() {
  Impl& im = *impl_;
  SDL_Renderer* r = im.backend.renderer;
  im.backend.DropDestroyed();
  im.backend.NextFrame();
  if (window_) {
    if (Application::vSyncCount() != im.vsync) {
      im.vsync = Application::vSyncCount();
      SDL_RenderSetVSync(r, im.vsync > 0 ? 1 : 0);
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    if (w != im.width || h != im.height || !im.context) {
      im.width = std::max(1, w);
      im.height = std::max(1, h);
      im.context.reset();
    }
  }
  if (!im.context) im.context = std::make_unique<RenderContext>(im.backend, im.width, im.height);
  RenderContext& ctx = *im.context;
  ctx.stats() = {};
  const float W = static_cast<float>(im.width), H = static_cast<float>(im.height);

  SDL_RenderSetClipRect(r, nullptr);
  im.backend.clipped = false;

  im.cameras.clear();
  for (Camera* c : Camera::Registry())
    if (c->isActiveAndEnabled()) im.cameras.push_back(c);
  std::sort(im.cameras.begin(), im.cameras.end(), [](const Camera* a, const Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->creationIndex() < b->creationIndex();
  });
  auto viewportOf = [&](const Camera& cam) {
    Rect pr = cam.pixelRect();
    if (window_) {
      // Cameras measure against Application's screen size; map to the renderer's output if they differ.
      const float kx = W / static_cast<float>(std::max(1, Application::ScreenWidth()));
      const float ky = H / static_cast<float>(std::max(1, Application::ScreenHeight()));
      pr = {pr.x * kx, pr.y * ky, pr.width * kx, pr.height * ky};
    }
    return PixelRect{static_cast<int>(std::lround(pr.x)), static_cast<int>(std::lround(H - pr.y - pr.height)),
                     static_cast<int>(std::lround(pr.width)), static_cast<int>(std::lround(pr.height))};
  };
  // A first camera filling the whole target with its colour clears it anyway: in software a full-screen fill
  // less each frame.
  const auto coversAll = [&](const PixelRect& vp) {
    return vp.x <= 0 && vp.y <= 0 && vp.x + vp.w >= im.width && vp.y + vp.h >= im.height;
  };
  if (im.cameras.empty() || im.cameras.front()->clearFlags != CameraClearFlags::SolidColor ||
      !coversAll(viewportOf(*im.cameras.front()))) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
  for (Camera* cam : im.cameras) {
    const PixelRect vp = viewportOf(*cam);
    if (vp.w <= 0 || vp.h <= 0) continue;
    if (cam->clearFlags == CameraClearFlags::SolidColor) {
      Color bg = cam->backgroundColor;
      SDL_Rect rr{vp.x, vp.y, vp.w, vp.h};
      SDL_RenderSetClipRect(r, nullptr);
      im.backend.clipped = false;
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, static_cast<Uint8>(std::clamp(bg.r, 0.0f, 1.0f) * 255 + 0.5f),
                             static_cast<Uint8>(std::clamp(bg.g, 0.0f, 1.0f) * 255 + 0.5f),
                             static_cast<Uint8>(std::clamp(bg.b, 0.0f, 1.0f) * 255 + 0.5f), 255);
      SDL_RenderFillRect(r, &rr);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
    const Rect view = cam->WorldViewBounds();
    im.items.clear();
    for (Drawable* d : Drawable::WorldDrawables()) {
      if (!d->isActiveAndEnabled() || !cam->SeesLayer(d->gameObject()->layer)) continue;
      Rect b;
      if (d->GetWorldBounds(b) && (b.x > view.x + view.width || b.x + b.width < view.x || b.y > view.y + view.height ||
                                   b.y + b.height < view.y)) {
        ++ctx.stats().culled;
        continue;
      }
      im.items.push_back({d->sortingLayer, d->sortingOrder, d->transform().position().z, d->creationIndex(), d});
    }
    std::sort(im.items.begin(), im.items.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.z != b.z) return a.z > b.z;
      return a.creation < b.creation;
    });
    ctx.BeginPass(cam->WorldToPixelMatrix(W, H), &vp);
    for (const DrawItem& item : im.items) {
      auto state = ctx.SaveState();
      try {
        ctx.PushTransform(item.drawable->transform().LocalToWorld());
        item.drawable->Draw(ctx);
        ++ctx.stats().drawables;
      } catch (const std::exception& e) {
        Log::Exception(e, item.drawable->name() + " Draw");
      }
      ctx.RestoreState(state);
    }
    ctx.EndPass();
  }

  im.layers.clear();
  for (ScreenLayer* l : ScreenLayer::All())
    if (l->ScreenLayerVisible()) im.layers.push_back(l);
  std::sort(im.layers.begin(), im.layers.end(), [](const ScreenLayer* a, const ScreenLayer* b) {
    if (a->ScreenLayerBand() != b->ScreenLayerBand()) return a->ScreenLayerBand() < b->ScreenLayerBand();
    if (a->ScreenSortingOrder() != b->ScreenSortingOrder()) return a->ScreenSortingOrder() < b->ScreenSortingOrder();
    return a->screenLayerCreation() < b->screenLayerCreation();
  });
  for (ScreenLayer* l : im.layers) {
    ctx.BeginPass(Affine2{1, 0, 0, -1, 0, H}, nullptr);
    try {
      l->DrawScreen(ctx);
    } catch (const std::exception& e) {
      Log::Exception(e, "screen layer Draw");
    }
    ctx.EndPass();
  }
  ctx.Flush();
  im.backend.TrimUploads();
  stats_ = ctx.stats();
  ++framesRendered_;
  renderedFrame_ = Time::frameCount;
  frameDirty_ = false;
}

namespace {

// Reads the whole target into a new ARGB8888 surface.
SDL_Surface* ReadTarget(SDL_Renderer* r, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

// The PNG made in memory, so that writing the file is one checked step of its own.
std::optional<std::string> EncodePng(SDL_Surface* surface) {
  std::string bytes;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return std::nullopt;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &bytes;
  rw->size = [](SDL_RWops* ctx) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
    const auto size = static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    return whence == RW_SEEK_CUR && offset == 0 ? size : SDL_SetError("a PNG in memory is written in one go");
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
  };
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  if (IMG_SavePNG_RW(surface, rw, 1) != 0) return std::nullopt;
  return bytes;
}

}  // namespace

bool Renderer::SaveScreenshot(const std::string& path, std::string* why) {
  EnsureFrame();
  Impl& im = *impl_;
  std::optional<std::string> png;
  if (window_) {
    SDL_Surface* s = ReadTarget(im.backend.renderer, im.width, im.height);
    if (s) {
      png = EncodePng(s);
      SDL_FreeSurface(s);
    }
    SDL_RenderPresent(im.backend.renderer);
  } else {
    SDL_RenderFlush(im.backend.renderer);
    png = EncodePng(im.surface);
  }
  std::optional<std::string> failure = png ? WriteWholeFile(path, *png) : std::optional<std::string>(SDL_GetError());
  if (!failure) return true;
  if (why)
    *why = *failure;
  else
    Log::Error("Screenshot {} could not be written: {}", path, *failure);
  return false;
}

std::uint32_t Renderer::ReadPixelRGBA(int x, int y) {
  Impl& im = *impl_;
  if (x < 0 || y < 0 || x >= im.width || y >= im.height) return 0;
  EnsureFrame();
  std::uint32_t argb = 0;
  if (window_) {
    SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(im.backend.renderer, &one, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
    SDL_RenderPresent(im.backend.renderer);
  } else {
    SDL_RenderFlush(im.backend.renderer);
    SDL_LockSurface(im.surface);
    argb = *reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(im.surface->pixels) +
                                                   y * im.surface->pitch + x * 4);
    SDL_UnlockSurface(im.surface);
  }
  return (argb << 8) | (argb >> 24);
}

Color Renderer::ReadPixel(int x, int y) { return UnpackRGBA(ReadPixelRGBA(x, y)); }

}  // namespace engine
