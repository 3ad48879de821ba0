#pragma once
// Pictures painted in code the first time something draws them. A headless race never draws unless a
// screenshot is asked for, and even in a window most portraits and icons of a race stay off screen, so the
// painting is put off until a drawer (ArtImage, ArtSpriteRenderer) is about to show the texture. Until then
// the texture has its final size and no colour. Main thread only, like textures.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/Texture.hpp"

namespace game {

class LazyArt {
 public:
  // Must give a width x height picture; anything else leaves the texture empty (logged).
  using Painter = std::function<engine::Pixmap()>;

  static engine::TextureHandle Make(int width, int height, Painter painter,
                                    engine::FilterMode filter = engine::FilterMode::Bilinear, std::string name = {});
  // The picture known as `key`, shared while anything holds it; made with Make when new.
  static engine::TextureHandle Kept(const std::string& key, int width, int height, Painter painter,
                                    engine::FilterMode filter = engine::FilterMode::Bilinear);
  // The same shelf for pictures made at once: the live picture shelved as `key`, or null.
  static engine::TextureHandle Find(const std::string& key);
  static void Shelve(const std::string& key, const engine::TextureHandle& texture);

  // A drawer that goes away (its scene unloads) hands its shelved picture back: it is kept, up to
  // kRetiredBytes, until a whole scene has gone by without showing it. So a retry or a continue, whose
  // old scene goes before the new one is built and draws, paints no picture twice.
  static void Retire(const engine::TextureHandle& texture);
  static constexpr std::size_t kRetiredBytes = 24u << 20;
  // After a scene was built.
  static void SceneBuilt();
  static std::size_t retiredCount();

  // Paints the texture if it is still waiting; anything else (null, painted, not made here) is left alone.
  static void Ensure(const engine::Texture* texture);
  static bool Waiting(const engine::Texture* texture);
  // The painter as a texture's repaint, so the renderer may drop the pixels it has uploaded.
  static engine::Texture::Repaint Repaint(Painter painter);
  // Pictures painted since the start of the run (first paints, not repaints after a drop).
  static std::uint64_t paints();
};

}  // namespace game
