/*
 * Creates shared textures as either packed colour pixels or a coverage mask, and manages the life
 * of their CPU pixels. A backend may drop pixels that have a repaint function; the next read
 * through pixels() paints them again without moving the version, since the picture is the same.
 * SetPixels does move the version. File-wide counters hand out ids and track live textures, and
 * destroyed ids are queued while a backend watches for them. The state has no locking.
 */
#include "platform/engine/render/Texture.hpp"

#include <algorithm>

#include "platform/engine/Log.hpp"

namespace engine {
namespace {

std::uint64_t nextTextureId = 1;
int watchers = 0;
std::size_t liveTextures = 0;
std::uint64_t repaints = 0;

// Static textures (caches, shared looks) may die at exit after the list is gone; the flag, trivially
// destroyed, says so.
bool idListGone = false;
// Sets the flag as the list dies, so that a texture destroyed later during exit does not push into
// a dead vector.
struct IdList {
  std::vector<std::uint64_t> ids;
  ~IdList() { idListGone = true; }
};

std::vector<std::uint64_t>& DestroyedIds() {
  static IdList list;
  return list.ids;
}

// Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 128, and 1.0 stays at 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Widens to size_t before multiplying, so a large width and height do not overflow int.
bool Fits(int width, int height, std::size_t count) {
  return width > 0 && height > 0 && count == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

std::uint32_t PackRGBA(Color c) {
  return (std::uint32_t{ToByte(c.r)} << 24) | (std::uint32_t{ToByte(c.g)} << 16) | (std::uint32_t{ToByte(c.b)} << 8) |
         std::uint32_t{ToByte(c.a)};
}

Color UnpackRGBA(std::uint32_t rgba) { return Color::Hex(rgba, true); }

TextureHandle Texture::Create(int width, int height, std::vector<std::uint32_t> rgba, FilterMode filter,
                              std::string name) {
  if (!Fits(width, height, rgba.size())) return nullptr;
  return std::make_shared<const Texture>(Key{}, width, height, std::move(rgba), std::vector<std::uint8_t>{}, filter,
                                         std::move(name));
}

TextureHandle Texture::CreateMask(int width, int height, std::vector<std::uint8_t> alpha, FilterMode filter,
                                  std::string name) {
  if (!Fits(width, height, alpha.size())) return nullptr;
  return std::make_shared<const Texture>(Key{}, width, height, std::vector<std::uint32_t>{}, std::move(alpha), filter,
                                         std::move(name));
}

Texture::Texture(Key, int width, int height, std::vector<std::uint32_t> rgba, std::vector<std::uint8_t> alpha,
                 FilterMode filter, std::string name)
    : width_(width),
      height_(height),
      pixels_(std::move(rgba)),
      mask_(std::move(alpha)),
      filter_(filter),
      name_(std::move(name)),
      id_(nextTextureId++) {
  ++liveTextures;
}

Texture::~Texture() {
  --liveTextures;
  // Without a watcher nobody would drain the list, and it would grow for the whole run.
  if (watchers > 0 && !idListGone) DestroyedIds().push_back(id_);
}

const std::vector<std::uint32_t>& Texture::pixels() const {
  if (pixels_.empty() && repaint_) {
    pixels_ = repaint_();
    ++repaints;
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // A repaint of the wrong size is replaced by transparent pixels, which keeps the width*height
    // length that GetPixel indexes by.
    if (pixels_.size() != count) {
      Log::Error("Texture {:?} was painted again with {} pixels instead of {}", name_, pixels_.size(), count);
      pixels_.assign(count, 0u);
    }
  }
  return pixels_;
}

std::uint32_t Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  // A mask texel becomes white with its coverage as alpha: 0x80 reads as 0xFFFFFF80.
  return isMask() ? 0xFFFFFF00u | mask_[i] : pixels()[i];
}

void Texture::SetPixels(std::vector<std::uint32_t> rgba) const {
  if (isMask() || !Fits(width_, height_, rgba.size())) return;
  pixels_ = std::move(rgba);
  // The old repaint would bring back the previous picture after a drop.
  repaint_ = nullptr;
  ++version_;
}

void Texture::SetRepaint(Repaint repaint) const {
  if (!isMask()) repaint_ = std::move(repaint);
}

bool Texture::DropPixels() const {
  // Nothing can be freed without a repaint, so a mask or a plain texture that holds pixels answers
  // false.
  if (!repaint_) return !holdsPixels();
  // Swapping with a temporary releases the memory; clear() would keep the capacity.
  std::vector<std::uint32_t>().swap(pixels_);
  return true;
}

std::uint64_t Texture::Repaints() { return repaints; }

std::vector<std::uint64_t> Texture::TakeDestroyedIds() {
  std::vector<std::uint64_t> out;
  out.swap(DestroyedIds());
  return out;
}

void Texture::WatchDestroyed(bool watch) {
  watchers = std::max(0, watchers + (watch ? 1 : -1));
  if (watchers == 0 && !idListGone) DestroyedIds().clear();
}

std::size_t Texture::LiveCount() { return liveTextures; }

}  // namespace engine
