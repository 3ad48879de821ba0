#pragma once
// A picture made in code, kept as CPU pixels so every backend (window or headless) uploads it lazily on first
// use and again after the pixels change. Textures are shared: hold a TextureHandle. Main thread only.
// A texture that knows how to paint its pixels again (SetRepaint) lets a backend that keeps its own copy drop
// the CPU pixels after upload; whatever reads them later (a new upload after an eviction, a sampler, a test)
// has them painted again. Masks and textures without a repaint keep their pixels.
// A mask (text glyphs) keeps one coverage byte a texel and reads as white with that alpha: drawn tinted, it
// takes any colour without a coloured copy.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.hpp"

namespace engine {

class Texture;
using TextureHandle = std::shared_ptr<const Texture>;

enum class FilterMode { Point, Bilinear };

class Texture {
 public:
  // `rgba` holds width*height pixels packed 0xRRGGBBAA (straight alpha), row by row from the top.
  // A size that does not match the pixel count gives an empty (null) handle.
  static TextureHandle Create(int width, int height, std::vector<std::uint32_t> rgba,
                              FilterMode filter = FilterMode::Bilinear, std::string name = {});
  // A white mask: `alpha` holds width*height coverage bytes, row by row from the top.
  static TextureHandle CreateMask(int width, int height, std::vector<std::uint8_t> alpha,
                                  FilterMode filter = FilterMode::Bilinear, std::string name = {});

  // Use Create; public only for make_shared.
  struct Key {
   private:
    friend class Texture;
    Key() = default;
  };
  // One of rgba and alpha is empty.
  Texture(Key, int width, int height, std::vector<std::uint32_t> rgba, std::vector<std::uint8_t> alpha,
          FilterMode filter, std::string name);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Empty for a mask; GetPixel reads both kinds. Painted again here when they were dropped.
  const std::vector<std::uint32_t>& pixels() const;
  bool isMask() const { return !mask_.empty(); }
  const std::vector<std::uint8_t>& mask() const { return mask_; }
  std::uint32_t GetPixel(int x, int y) const;
  // What the CPU pixels take now (none while dropped).
  std::size_t byteSize() const { return pixels_.size() * sizeof(std::uint32_t) + mask_.size(); }
  FilterMode filter() const { return filter_; }
  const std::string& name() const { return name_; }

  // Replaces the pixels (same size, not of a mask); backends upload again. Through a const handle on purpose: a texture
  // is shared and its users see the change, like a texture asset.
  // It forgets its repaint: the new pixels are its own, unless SetRepaint follows.
  void SetPixels(std::vector<std::uint32_t> rgba) const;

  // Gives the same width*height pixels again each call (deterministic), so they may be dropped. Not for masks.
  using Repaint = std::function<std::vector<std::uint32_t>()>;
  void SetRepaint(Repaint repaint) const;
  bool repaintable() const { return static_cast<bool>(repaint_); }
  // For a backend that keeps its own copy: frees the CPU pixels when they can be painted again. True if they
  // are not held afterwards.
  bool DropPixels() const;
  bool holdsPixels() const { return isMask() || !pixels_.empty(); }
  // Pixels painted again after a drop, since the start of the run.
  static std::uint64_t Repaints();

  // Backend bookkeeping: a unique id and a counter that moves on with every pixel change.
  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }
  // Ids of textures destroyed since the last call; a backend drains it to free what it uploaded. Ids are
  // only kept while some backend has asked for them (WatchDestroyed(true), one call per backend).
  static std::vector<std::uint64_t> TakeDestroyedIds();
  static void WatchDestroyed(bool watch);
  static std::size_t LiveCount();

 private:
  int width_;
  int height_;
  mutable std::vector<std::uint32_t> pixels_;
  mutable Repaint repaint_;
  std::vector<std::uint8_t> mask_;
  FilterMode filter_;
  std::string name_;
  std::uint64_t id_;
  mutable std::uint64_t version_ = 1;
};

// Packs a colour (components clamped to 0..1) as 0xRRGGBBAA.
std::uint32_t PackRGBA(Color c);
Color UnpackRGBA(std::uint32_t rgba);

}  // namespace engine
