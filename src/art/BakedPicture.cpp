/*
 * Paints vector shapes once into a texture sized for the current zoom, so that later frames only
 * copy a sprite. A caller asks Stale first, calls Rebake when it says yes, then Draw. Finished
 * textures are shared through the LazyArt shelf.
 */
#include "art/BakedPicture.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "art/LazyArt.hpp"
#include "art/MeshBaker.hpp"

namespace game {

namespace {

// Rounds up to a multiple of 8, so small zoom changes land on the same size: 50 becomes 56.
int Bucket(int pixels) { return std::clamp((pixels + 7) / 8 * 8, 8, BakedPicture::kMaxPixels); }

}  // namespace

engine::TextureHandle BakedPicture::Picture(const std::string& key, engine::Rect area, int pixels, const Shapes& shapes,
                                            const Decoration& decoration) {
  pixels = Bucket(pixels);
  // A shelf hit is returned without comparing shapes or area, so the key must tell different
  // pictures apart.
  const std::string id = key + "@" + std::to_string(pixels);
  if (engine::TextureHandle held = LazyArt::Find(id)) return held;
  const int width = pixels;
  const int height = std::max(8, static_cast<int>(std::ceil(static_cast<float>(pixels) * area.height / area.width)));
  // Shapes and decoration capture what they draw by value: the picture can be baked again after a drop.
  LazyArt::Painter paint = [shapes, decoration, area, width, height] {
    ShapeMesh mesh;
    shapes(mesh);
    engine::Pixmap picture = MeshBaker::Bake(mesh, area, width, height);
    if (decoration) {
      const float sx = static_cast<float>(width) / area.width, sy = static_cast<float>(height) / area.height;
      // Flips y: the area's top edge maps to row 0, its bottom to `height`.
      decoration(picture, {sx, 0, 0, -sy, -area.x * sx, (area.y + area.height) * sy});
    }
    return picture;
  };
  // Paint before the painter is moved into the repaint hook below.
  engine::TextureHandle texture = paint().ToTexture(engine::FilterMode::Bilinear, key);
  if (texture) texture->SetRepaint(LazyArt::Repaint(std::move(paint)));
  LazyArt::Shelve(id, texture);
  return texture;
}

BakedPicture::~BakedPicture() { LazyArt::Retire(texture_); }

bool BakedPicture::Stale(const engine::RenderContext& context, const std::string& key, engine::Rect area) const {
  if (!texture_ || key_ != key) return true;
  // Baked at 64, a picture is kept while the wanted size is 48 to 80.
  const int wanted = Bucket(static_cast<int>(std::ceil(area.width * context.pixelScale())));
  // Kept while the zoom stays within a quarter of the baked size.
  return wanted > pixels_ * 5 / 4 || wanted < pixels_ * 3 / 4;
}

void BakedPicture::Rebake(const engine::RenderContext& context, const std::string& key, engine::Rect area,
                          const Shapes& shapes, const Decoration& decoration) {
  // Picture divides by the width; an empty area leaves the earlier picture in place.
  if (area.width <= 0 || area.height <= 0) return;
  pixels_ = Bucket(static_cast<int>(std::ceil(area.width * context.pixelScale())));
  texture_ = Picture(key, area, pixels_, shapes, decoration);
  key_ = key;
}

void BakedPicture::Draw(engine::RenderContext& context, engine::Rect area) const {
  if (texture_) context.DrawSprite(texture_, area);
}

}  // namespace game
