#include "platform/engine/render/KeptPictures.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/render/LookHash.hpp"

namespace engine {

KeptPictures::~KeptPictures() { DropAll(); }

void KeptPictures::DropAll() {
  for (auto* kept : {&shapes_, &pictures_})
    for (auto& [key, shape] : *kept)
      if (shape.texture) SDL_DestroyTexture(shape.texture);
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
  if (!MakeRoom(area, key)) return false;
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!tex) return false;
  Kept& pic = pictures_[key];
  if (pic.texture) {
    SDL_DestroyTexture(pic.texture);
    pixels_ -= static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height);
  }
  pic = {tex, w, h, frame_};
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

bool KeptPictures::MakeRoom(std::size_t area, std::uint64_t keep) {
  const std::size_t cap = budgetBytes / 4;
  if (area > cap) return false;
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
    SDL_DestroyTexture(oldest->second.texture);
    pixels_ -= static_cast<std::size_t>(oldest->second.width) * static_cast<std::size_t>(oldest->second.height);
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
        if (it->second.texture) {
          SDL_DestroyTexture(it->second.texture);
          pixels_ -= static_cast<std::size_t>(it->second.width) * static_cast<std::size_t>(it->second.height);
        }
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

}  // namespace engine
