#include "platform/engine/render/KeptPictures.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/engine/render/LookHash.hpp"

namespace engine {

KeptPictures::~KeptPictures() { DropAll(); }

std::size_t KeptPictures::Kept::pixels() const {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + premultiplied.size() + straight.size() +
         resampled.size() + static_cast<std::size_t>(turnedWidth) * static_cast<std::size_t>(turnedHeight);
}

void KeptPictures::Release(Kept& pic) {
  if (pic.texture) SDL_DestroyTexture(pic.texture);
  if (pic.turned) SDL_DestroyTexture(pic.turned);
  if (pic.texture || pic.turned) pixels_ -= pic.pixels();
  pic = {};
}

void KeptPictures::DropAll() {
  for (auto* kept : {&shapes_, &pictures_})
    for (auto& [key, shape] : *kept) Release(shape);
  shapes_.clear();
  pictures_.clear();
  pixels_ = 0;
}

bool KeptPictures::Has(std::uint64_t key) {
  auto it = pictures_.find(key);
  if (it == pictures_.end() || !it->second.texture) return false;
  it->second.lastFrame = frame_;
  return true;
}

bool KeptPictures::Begin(std::uint64_t key, int w, int h, bool lasting) {
  constexpr int kMaxSide = 4096;
  const std::size_t area = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (into_ || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
  // Made the second frame it is asked for: what changes every frame is not worth a picture.
  auto [it, fresh] = pictures_.try_emplace(key);
  const bool again = !fresh && it->second.lastFrame != frame_;
  it->second.lastFrame = frame_;
  if (!again && !lasting && !it->second.texture) return false;
  // A turned one also keeps its pixels and what it was last resampled into.
  if (!MakeRoom(turnable_ ? area * 3 : area, key)) return false;
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!tex) return false;
  Kept& pic = pictures_[key];
  Release(pic);
  pic.texture = tex;
  pic.width = w;
  pic.height = h;
  pic.lastFrame = frame_;
  pixels_ += area;
  drawing_ = key;
  into_ = true;
  SDL_SetRenderTarget(renderer, tex);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  return true;
}

void KeptPictures::End() {
  if (!into_) return;
  into_ = false;
  Finish(pictures_[drawing_]);
  turnable_ = false;
}

bool KeptPictures::BeginTurned(std::uint64_t key, int w, int h) {
  turnable_ = true;
  const bool began = Begin(key, w, h, true);
  turnable_ = began;
  return began;
}

// Reads back what was drawn into the picture (still the target) and makes it ready to copy.
void KeptPictures::Finish(Kept& pic) {
  // The biggest box found by trimming edges that show anything through is copied unblended, the
  // rest around it blended.
  std::vector<std::uint32_t>& px = readBack_;
  px.resize(static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height));
  pic.solid = {};
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), pic.width * 4) == 0) {
    auto solidAt = [&](int x, int y) {
      return (px[static_cast<std::size_t>(y) * static_cast<std::size_t>(pic.width) + static_cast<std::size_t>(x)] >>
              24) == 0xFFu;
    };
    int x0 = 0, y0 = 0, x1 = pic.width, y1 = pic.height;  // half-open
    for (bool trimmed = true; trimmed && x0 < x1 && y0 < y1;) {
      trimmed = false;
      auto rowSolid = [&](int y) {
        for (int x = x0; x < x1; ++x)
          if (!solidAt(x, y)) return false;
        return true;
      };
      auto columnSolid = [&](int x) {
        for (int y = y0; y < y1; ++y)
          if (!solidAt(x, y)) return false;
        return true;
      };
      if (!rowSolid(y0)) {
        ++y0;
        trimmed = true;
      }
      if (y0 < y1 && !rowSolid(y1 - 1)) {
        --y1;
        trimmed = true;
      }
      if (y0 < y1 && !columnSolid(x0)) {
        ++x0;
        trimmed = true;
      }
      if (y0 < y1 && x0 < x1 && !columnSolid(x1 - 1)) {
        --x1;
        trimmed = true;
      }
    }
    if (x0 < x1 && y0 < y1) pic.solid = {x0, y0, x1 - x0, y1 - y0};
    if (turnable_) {
      // Blended over the transparent start, the pixels are premultiplied already: what resampling wants.
      const int bw = pic.width + 2;
      pic.premultiplied.assign(static_cast<std::size_t>(bw) * static_cast<std::size_t>(pic.height + 2), 0u);
      for (int y = 0; y < pic.height; ++y)
        std::memcpy(&pic.premultiplied[static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(bw) + 1],
                    &px[static_cast<std::size_t>(y) * static_cast<std::size_t>(pic.width)],
                    static_cast<std::size_t>(pic.width) * 4);
      pixels_ += pic.premultiplied.size();
    }
    // Blending over the transparent start leaves colours multiplied by their coverage; copies blend
    // straight colour, so it is divided out again (what the copy then makes is exactly the stack drawn).
    bool partial = false;
    for (std::uint32_t& p : px) {
      const std::uint32_t a = p >> 24;
      if (a == 0 || a == 0xFFu) continue;
      partial = true;
      auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255u, (c * 255u + a / 2) / a); };
      p = (a << 24) | (un((p >> 16) & 0xFFu) << 16) | (un((p >> 8) & 0xFFu) << 8) | un(p & 0xFFu);
    }
    // Blending a big translucent picture here is several times faster than SDL's blit (and exact).
    constexpr std::size_t kBlendHereArea = 128 * 128;
    const std::size_t blended =
        px.size() - static_cast<std::size_t>(pic.solid.w) * static_cast<std::size_t>(pic.solid.h);
    // Only in room to spare: it never pushes a picture out (and goes first when one needs the room).
    if (!turnable_ && blended >= kBlendHereArea && pixels_ + px.size() <= budgetBytes / 4) {
      pic.straight = px;
      pixels_ += px.size();
      pic.ink.assign(static_cast<std::size_t>(pic.height), {0, 0});
      for (int y = 0; y < pic.height; ++y) {
        const std::uint32_t* row = &px[static_cast<std::size_t>(y) * static_cast<std::size_t>(pic.width)];
        int from = 0, to = pic.width;
        while (from < to && (row[from] >> 24) == 0) ++from;
        while (to > from && (row[to - 1] >> 24) == 0) --to;
        pic.ink[static_cast<std::size_t>(y)] = {from, to};
      }
    }
    if (partial) {
      SDL_Texture* still =
          SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pic.width, pic.height);
      if (still && SDL_UpdateTexture(still, nullptr, px.data(), pic.width * 4) == 0) {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_DestroyTexture(pic.texture);
        pic.texture = still;
      } else if (still)
        SDL_DestroyTexture(still);
    }
  }
  SDL_SetRenderTarget(renderer, nullptr);
  if (restoreClip) restoreClip();
}

void KeptPictures::Draw(std::uint64_t key, int x, int y) {
  auto it = pictures_.find(key);
  if (it == pictures_.end() || !it->second.texture) return;
  it->second.lastFrame = frame_;
  Copy(it->second, x, y);
}

void KeptPictures::DrawScaled(std::uint64_t key, const PixelRect& dest) {
  auto it = pictures_.find(key);
  if (it == pictures_.end() || !it->second.texture || dest.w <= 0 || dest.h <= 0) return;
  it->second.lastFrame = frame_;
  SDL_SetTextureBlendMode(it->second.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(it->second.texture, SDL_ScaleModeLinear);
  const SDL_Rect dst{dest.x, dest.y, dest.w, dest.h};
  SDL_RenderCopy(renderer, it->second.texture, nullptr, &dst);
}

// The solid part unblended, the rest around it blended.
void KeptPictures::Copy(Kept& pic, int x, int y) {
  auto copy = [&](SDL_Rect src, SDL_BlendMode mode) {
    if (src.w <= 0 || src.h <= 0) return;
    if (mode == SDL_BLENDMODE_BLEND && BlendHere(pic, src, x, y)) return;
    const SDL_Rect dst{x + src.x, y + src.y, src.w, src.h};
    SDL_SetTextureBlendMode(pic.texture, mode);
    SDL_RenderCopy(renderer, pic.texture, &src, &dst);
  };
  const SDL_Rect& o = pic.solid;
  if (o.w <= 0 || o.h <= 0) {
    copy({0, 0, pic.width, pic.height}, SDL_BLENDMODE_BLEND);
    return;
  }
  copy(o, SDL_BLENDMODE_NONE);
  copy({0, 0, pic.width, o.y}, SDL_BLENDMODE_BLEND);
  copy({0, o.y + o.h, pic.width, pic.height - o.y - o.h}, SDL_BLENDMODE_BLEND);
  copy({0, o.y, o.x, o.h}, SDL_BLENDMODE_BLEND);
  copy({o.x + o.w, o.y, pic.width - o.x - o.w, o.h}, SDL_BLENDMODE_BLEND);
}

bool KeptPictures::BlendHere(const Kept& pic, const SDL_Rect& part, int x, int y) {
  if (pic.straight.empty() || !blendTarget) return false;
  SDL_Rect clip{};
  SDL_Surface* s = blendTarget(clip);
  return s && BlendOnto(s, clip, pic.straight.data(), pic.width, pic.ink.data(), part, x, y);
}

bool KeptPictures::BlendOnto(SDL_Surface* s, const SDL_Rect& clip, const std::uint32_t* pixels, int stride,
                             const std::array<int, 2>* ink, const SDL_Rect& part, int x, int y) {
  const SDL_Rect dst{x + part.x, y + part.y, part.w, part.h}, bounds{0, 0, s->w, s->h};
  SDL_Rect visible{}, out{};
  if (!SDL_IntersectRect(&bounds, &clip, &visible) || !SDL_IntersectRect(&dst, &visible, &out)) return true;
  SDL_RenderFlush(renderer);  // what is queued lands first
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  for (int row = out.y; row < out.y + out.h; ++row) {
    auto* line = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                  static_cast<std::ptrdiff_t>(row) * s->pitch);
    int x0 = out.x, x1 = out.x + out.w;
    if (ink) {
      const auto [inkFrom, inkTo] = ink[row - y];
      x0 = std::max(x0, x + inkFrom);
      x1 = std::min(x1, x + inkTo);
    }
    if (x1 <= x0) continue;
    const std::size_t from =
        static_cast<std::size_t>(row - y) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x0 - x);
    BlendRow(pixels + from, line + x0, x1 - x0);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return true;
}

// SDL weighs source and target each by their share and drops the fractions of both (alpha counts as a
// channel whose source is 255); nothing showing leaves the target alone, full cover replaces it.
void KeptPictures::BlendRow(const std::uint32_t* src, std::uint32_t* dst, int count) {
  int i = 0;
#ifdef __SSE2__
  // Four pixels at a time, a channel a 16-bit lane.
  const __m128i zero = _mm_setzero_si128(), full255 = _mm_set1_epi16(255), alphaMask = _mm_set1_epi32(-16777216);
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    const __m128i none = _mm_cmpeq_epi32(alpha, zero), cover = _mm_cmpeq_epi32(alpha, alphaMask);
    if (_mm_movemask_epi8(none) == 0xFFFF) continue;
    if (_mm_movemask_epi8(cover) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i source = _mm_or_si128(s, alphaMask);  // alpha's own source is 255
    const auto two = [&](__m128i sp, __m128i ap, __m128i dp) {
      const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ap, 0xFF), 0xFF);
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sp, a), 8),
                           _mm_srli_epi16(_mm_mullo_epi16(dp, _mm_sub_epi16(full255, a)), 8));
    };
    const __m128i lo = two(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = two(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    __m128i out = _mm_packus_epi16(lo, hi);
    out = _mm_or_si128(_mm_and_si128(cover, s), _mm_andnot_si128(cover, out));
    out = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
#endif
  for (; i < count; ++i) {
    const std::uint32_t s = src[i], a = s >> 24;
    if (a == 0) continue;
    if (a == 0xFFu) {
      dst[i] = s;
      continue;
    }
    // Two channels a lane: red and blue, alpha and green; a product of two bytes fits a lane.
    const std::uint32_t d = dst[i], keep = 255u - a;
    const auto part = [](std::uint32_t lanes, std::uint32_t w) { return ((lanes * w) >> 8) & 0x00FF00FFu; };
    const std::uint32_t rb = part(s & 0x00FF00FFu, a) + part(d & 0x00FF00FFu, keep);
    const std::uint32_t ag = part(0x00FF0000u | ((s >> 8) & 0xFFu), a) + part((d >> 8) & 0x00FF00FFu, keep);
    dst[i] = rb | (ag << 8);
  }
}

bool KeptPictures::MakeRoom(std::size_t area, std::uint64_t keep) {
  const std::size_t cap = budgetBytes / 4;
  if (area > cap) return false;
  for (auto* kept : {&shapes_, &pictures_})
    for (auto it = kept->begin(); it != kept->end() && pixels_ + area > cap; ++it) {
      pixels_ -= it->second.straight.size();
      it->second.straight = {};
      it->second.ink = {};
    }
  while (pixels_ + area > cap) {
    std::unordered_map<std::uint64_t, Kept>* from = nullptr;
    std::unordered_map<std::uint64_t, Kept>::iterator oldest;
    for (auto* kept : {&shapes_, &pictures_})
      for (auto it = kept->begin(); it != kept->end(); ++it)
        if (it->second.texture && it->second.lastFrame != frame_ && it->first != keep &&
            (!from || it->second.lastFrame < oldest->second.lastFrame)) {
          from = kept;
          oldest = it;
        }
    if (!from) return false;
    Release(oldest->second);
    from->erase(oldest);
  }
  return true;
}

// Shapes not drawn for a second go; moving ones never come back the same.
void KeptPictures::NextFrame() {
  ++frame_;
  if (frame_ % 30 != 0) return;
  for (auto* kept : {&shapes_, &pictures_})
    for (auto it = kept->begin(); it != kept->end();) {
      if (it->second.lastFrame + 60 < frame_) {
        Release(it->second);
        it = kept->erase(it);
      } else
        ++it;
    }
}

bool KeptPictures::DrawShape(std::span<const RenderVertex> vertices, std::span<const int> indices) {
  if (into_ || vertices.empty() || indices.size() < 3) return false;
  float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
  for (const RenderVertex& v : vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  // Whole-pixel shifts keep the rasteriser's coverage identical inside the picture.
  const float ox = std::floor(x0), oy = std::floor(y0);
  const int w = static_cast<int>(std::ceil(x1 - ox)) + 1, h = static_cast<int>(std::ceil(y1 - oy)) + 1;
  constexpr int kMaxSide = 4096;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
  shifted_.assign(vertices.begin(), vertices.end());
  LookHash key;
  for (RenderVertex& v : shifted_) {
    v.x -= ox;
    v.y -= oy;
    std::uint32_t rgba;
    std::memcpy(&rgba, &v.r, sizeof rgba);
    key.Float(v.x).Float(v.y).Word(rgba);
  }
  for (int i : indices) key.Word(static_cast<std::uint32_t>(i));
  key.Word(static_cast<std::uint32_t>(w)).Word(static_cast<std::uint32_t>(h));
  auto [it, fresh] = shapes_.try_emplace(key.value());
  Kept& shape = it->second;
  const bool again = !fresh && shape.lastFrame != frame_;
  shape.lastFrame = frame_;
  if (!shape.texture) {
    const std::size_t area = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (!again || !MakeRoom(area, key.value())) return false;
    shape.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!shape.texture) return false;
    shape.width = w;
    shape.height = h;
    pixels_ += area;
    // Blended like the triangles themselves (neighbours share the pixels along their edges).
    SDL_SetRenderTarget(renderer, shape.texture);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, reinterpret_cast<const SDL_Vertex*>(shifted_.data()),
                       static_cast<int>(shifted_.size()), indices.data(), static_cast<int>(indices.size()));
    Finish(shape);
  }
  Copy(shape, static_cast<int>(ox), static_cast<int>(oy));
  return true;
}

bool KeptPictures::DrawTurned(std::uint64_t key, const Affine2& map, const PixelRect& box) {
  auto it = pictures_.find(key);
  if (it == pictures_.end() || it->second.premultiplied.empty() || box.w <= 0 || box.h <= 0) return false;
  Kept& pic = it->second;
  pic.lastFrame = frame_;
  const bool same = box == pic.lastBox && map.a == pic.lastMap.a && map.b == pic.lastMap.b && map.c == pic.lastMap.c &&
                    map.d == pic.lastMap.d && map.tx == pic.lastMap.tx && map.ty == pic.lastMap.ty;
  SDL_Rect clip{};
  if (SDL_Surface* target = blendTarget ? blendTarget(clip) : nullptr) {
    if (!same || !pic.turnedHere) {
      const std::size_t area = static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h);
      if (pic.resampled.size() < area) {
        pixels_ += area - pic.resampled.size();
        pic.resampled.resize(area);
      }
      Resample(pic, map, box, pic.resampled.data(), box.w * 4);
      pic.lastMap = map;
      pic.lastBox = box;
      pic.turnedHere = true;
    }
    return BlendOnto(target, clip, pic.resampled.data(), box.w, nullptr, {0, 0, box.w, box.h}, box.x, box.y);
  }
  if (!pic.turned || box.w > pic.turnedWidth || box.h > pic.turnedHeight) {
    // Sized for the largest box so far: the box of a turning square breathes with the angle.
    const int w = std::max(box.w, pic.turnedWidth), h = std::max(box.h, pic.turnedHeight);
    SDL_Texture* turned = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!turned) return false;
    SDL_SetTextureBlendMode(turned, SDL_BLENDMODE_BLEND);
    if (pic.turned) SDL_DestroyTexture(pic.turned);
    pixels_ -= static_cast<std::size_t>(pic.turnedWidth) * static_cast<std::size_t>(pic.turnedHeight);
    pic.turned = turned;
    pic.turnedWidth = w;
    pic.turnedHeight = h;
    pixels_ += static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  } else if (same && !pic.turnedHere) {
    const SDL_Rect src{0, 0, box.w, box.h}, dst{box.x, box.y, box.w, box.h};
    SDL_RenderCopy(renderer, pic.turned, &src, &dst);
    return true;
  }
  const SDL_Rect src{0, 0, box.w, box.h};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(pic.turned, &src, &pixels, &pitch) != 0) return false;
  Resample(pic, map, box, static_cast<std::uint32_t*>(pixels), pitch);
  SDL_UnlockTexture(pic.turned);
  pic.lastMap = map;
  pic.lastBox = box;
  pic.turnedHere = false;
  const SDL_Rect dst{box.x, box.y, box.w, box.h};
  SDL_RenderCopy(renderer, pic.turned, &src, &dst);
  return true;
}

// Bilinear, in 16.16 fixed point with 8-bit weights, on premultiplied pixels; straight colour out (what a
// blended copy takes). Each row works out first where it crosses the picture and clears the rest.
void KeptPictures::Resample(const Kept& pic, const Affine2& map, const PixelRect& box, std::uint32_t* out,
                            int pitch) const {
  const int bw = pic.width + 2;
  const std::uint32_t* src = pic.premultiplied.data();
  // One step right on the target, in the picture (border included: texel i of the picture is at i + 1).
  const float dx = map.a, dy = map.b;
  const auto fixed = [](float f) { return static_cast<std::int32_t>(std::lround(f * 65536.0f)); };
  const std::int32_t stepX = fixed(dx), stepY = fixed(dy);
  // Where a sample still touches the picture: between the border texels' centres.
  const float lo = 0.0f, hiX = static_cast<float>(pic.width + 1), hiY = static_cast<float>(pic.height + 1);
  static const auto kUnpremultiply = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t a = 1; a < 256; ++a) table[a] = (255u * 65536u + a / 2) / a;
    return table;
  }();
  for (int row = 0; row < box.h; ++row) {
    auto* line = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) +
                                                  static_cast<std::ptrdiff_t>(row) * pitch);
    // SDL's rasteriser shades a pixel as the content a whole pixel from its top-left corner lies (not half
    // of one, at its centre), measured so on soft edges; held to the same rule on the target and in the
    // picture, turned content lands where the content drawn turned would. Texel i is at i + 1 with the border.
    const float px = static_cast<float>(box.x) + 1.0f, py = static_cast<float>(box.y + row) + 1.0f;
    const float qx = map.a * px + map.c * py + map.tx, qy = map.b * px + map.d * py + map.ty;
    // The run of pixels whose samples fall inside [lo, hi) on both axes.
    float t0 = 0, t1 = static_cast<float>(box.w);
    auto narrow = [&](float q, float d, float hi) {
      if (std::fabs(d) < 1e-12f) {
        if (q < lo || q >= hi) t1 = t0 - 1;
        return;
      }
      float a = (lo - q) / d, b = (hi - q) / d;
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
    };
    narrow(qx, dx, hiX);
    narrow(qy, dy, hiY);
    const int first = std::clamp(static_cast<int>(std::floor(t0)), 0, box.w);
    const int last = t1 <= t0 ? first : std::clamp(static_cast<int>(std::ceil(t1)), first, box.w);
    std::fill(line, line + first, 0u);
    std::fill(line + last, line + box.w, 0u);
    std::int32_t fx = fixed(qx) + stepX * first, fy = fixed(qy) + stepY * first;
    for (int x = first; x < last; ++x, fx += stepX, fy += stepY) {
      const std::int32_t ix = fx >> 16, iy = fy >> 16;
      if (static_cast<std::uint32_t>(ix) >= static_cast<std::uint32_t>(pic.width + 1) ||
          static_cast<std::uint32_t>(iy) >= static_cast<std::uint32_t>(pic.height + 1)) {
        line[x] = 0;
        continue;
      }
      const std::uint32_t wx = (static_cast<std::uint32_t>(fx) >> 8) & 0xFFu,
                          wy = (static_cast<std::uint32_t>(fy) >> 8) & 0xFFu;
      const std::uint32_t* p = src + static_cast<std::ptrdiff_t>(iy) * bw + ix;
      const std::uint32_t p00 = p[0], p10 = p[1], p01 = p[bw], p11 = p[bw + 1];
      // Inside a flat area (most of a face) there is nothing to mix.
      if (p00 == p10 && p00 == p01 && p00 == p11 && ((p00 >> 24) == 0xFFu || p00 == 0)) {
        line[x] = p00;
        continue;
      }
      // Two channels at a time, each with room for its weighted sum.
      auto mix = [](std::uint32_t a, std::uint32_t b, std::uint32_t w) {
        const std::uint32_t rb = ((a & 0x00FF00FFu) * (256 - w) + (b & 0x00FF00FFu) * w) >> 8;
        const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * (256 - w) + ((b >> 8) & 0x00FF00FFu) * w) >> 8;
        return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
      };
      const std::uint32_t c = mix(mix(p00, p10, wx), mix(p01, p11, wx), wy);
      const std::uint32_t a = c >> 24;
      if (a == 0xFFu || a == 0) {
        line[x] = a ? c : 0u;
        continue;
      }
      const std::uint32_t k = kUnpremultiply[a];
      auto un = [k](std::uint32_t v) { return std::min<std::uint32_t>(255u, (v * k + 32768u) >> 16); };
      line[x] = (a << 24) | (un((c >> 16) & 0xFFu) << 16) | (un((c >> 8) & 0xFFu) << 8) | un(c & 0xFFu);
    }
  }
}

}  // namespace engine
