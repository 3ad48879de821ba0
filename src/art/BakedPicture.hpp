#pragma once
// A rigid part drawn as one textured quad: its shapes are baked into a picture at about the size it shows on
// screen, and baked again only when the zoom moves well away from that size. Pictures are shared by key
// (every bike of one look shares its chassis) while anything draws them. On a software renderer a quad of a
// few thousand pixels is far cheaper than the hundreds of small triangles the shapes are made of.
#include <functional>
#include <string>

#include "art/ShapeMesh.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/RenderContext.hpp"
#include "platform/engine/render/Texture.hpp"

namespace game {

class BakedPicture {
 public:
  BakedPicture() = default;
  // Hands the picture back to the shelf, for the next scene that shows the same part.
  ~BakedPicture();
  BakedPicture(const BakedPicture&) = default;
  BakedPicture& operator=(const BakedPicture&) = default;
  using Shapes = std::function<void(ShapeMesh&)>;
  // Paints over the baked shapes; `toPixel` maps the part's local units to picture pixels (y down).
  using Decoration = std::function<void(engine::Pixmap&, const engine::Affine2& toPixel)>;

  // Whether the picture must be (re)baked before drawing `area` (local units) under this context: first
  // use, another key, or a zoom well away from the baked size. Checking allocates nothing.
  bool Stale(const engine::RenderContext& context, const std::string& key, engine::Rect area) const;
  void Rebake(const engine::RenderContext& context, const std::string& key, engine::Rect area, const Shapes& shapes,
              const Decoration& decoration = {});
  // The picture stretched over `area`.
  void Draw(engine::RenderContext& context, engine::Rect area) const;

  // The picture for `key` at `pixels` across (rounded up to a multiple of 8), shared while held and kept
  // into the next scene that shows it too (LazyArt's shelf).
  static engine::TextureHandle Picture(const std::string& key, engine::Rect area, int pixels, const Shapes& shapes,
                                       const Decoration& decoration = {});
  // Biggest picture side baked, in pixels.
  static constexpr int kMaxPixels = 1024;

  const engine::TextureHandle& texture() const { return texture_; }

 private:
  engine::TextureHandle texture_;
  std::string key_;
  int pixels_ = 0;
};

}  // namespace game
