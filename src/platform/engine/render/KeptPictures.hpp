#pragma once
// What SDL's software renderer keeps to draw static content fast: translucent shapes and pictures drawn once
// with SDL's own rasteriser and copied after (SDL blends every triangle through a scratch picture of its
// bounding box, so a panel's fan of thin triangles costs many times its area each frame). Bounded by bytes,
// least recently drawn out first; what is not drawn for a second goes. Engine-internal: the SDL renderer's
// backend owns one, and only for a software renderer, where it is a gain.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/engine/render/RenderBackend.hpp"

namespace engine {

class KeptPictures {
 public:
  explicit KeptPictures(std::size_t budgetBytes) : budgetBytes(budgetBytes) {}
  ~KeptPictures();
  KeptPictures(const KeptPictures&) = delete;
  KeptPictures& operator=(const KeptPictures&) = delete;

  SDL_Renderer* renderer = nullptr;
  std::size_t budgetBytes;
  // Puts the target's clip back after drawing into a picture.
  std::function<void()> restoreClip;
  // The target's pixels, where copies may be blended here rather than by SDL (a software target in a layout
  // blended here), and the clip on it; null where SDL must blend.
  std::function<SDL_Surface*(SDL_Rect& clip)> blendTarget;

  // As RenderBackend's HasPicture, BeginPicture, EndPicture, DrawPicture, DrawPictureScaled, DrawShape.
  bool Has(std::uint64_t key);
  bool Begin(std::uint64_t key, int w, int h, bool lasting);
  void End();
  void Draw(std::uint64_t key, int x, int y);
  void DrawScaled(std::uint64_t key, const PixelRect& dest);
  // As RenderBackend's BeginTurnedPicture and DrawTurnedPicture.
  bool BeginTurned(std::uint64_t key, int w, int h);
  bool DrawTurned(std::uint64_t key, const Affine2& targetToPicture, const PixelRect& box);
  bool DrawShape(std::span<const RenderVertex> vertices, std::span<const int> indices);
  // Frees kept shapes and pictures least recently drawn (none drawn this frame, nor `keep`) until `area` more
  // pixels fit the budget. False: they cannot.
  bool MakeRoom(std::size_t area, std::uint64_t keep);
  void NextFrame();
  void DropAll();
  std::size_t bytes() const { return pixels_ * 4; }
  // Straight-colour pixels `src` over `dst` exactly as SDL's software blend does it (RGB and alpha alike).
  static void BlendRow(const std::uint32_t* src, std::uint32_t* dst, int count);
  // Whether drawing goes into a picture now, not to the target.
  bool drawingPicture() const { return into_; }

 private:
  struct Kept {
    SDL_Texture* texture = nullptr;  // null until the shape comes back in a later frame
    int width = 0, height = 0;
    std::uint64_t lastFrame = 0;
    SDL_Rect solid{};  // a part with nothing showing through, copied unblended
    // Its pixels in straight colour, for blending copies here (big translucent ones only).
    std::vector<std::uint32_t> straight;
    // Each row's first pixel showing anything and the one past its last (most of a big picture may be clear).
    std::vector<std::array<int, 2>> ink;
    // A picture shown turned: its pixels premultiplied, with a clear border one pixel wide, for resampling
    // in software; and what was resampled last, into `turned`, which is copied while nothing moves.
    std::vector<std::uint32_t> premultiplied;
    SDL_Texture* turned = nullptr;
    // Or, where copies are blended here, resampled into these pixels instead (`turnedHere`).
    std::vector<std::uint32_t> resampled;
    bool turnedHere = false;
    int turnedWidth = 0, turnedHeight = 0;
    Affine2 lastMap{0, 0, 0, 0, 0, 0};
    PixelRect lastBox{};
    std::size_t pixels() const;
  };
  void Finish(Kept& pic);
  void Release(Kept& pic);
  void Resample(const Kept& pic, const Affine2& map, const PixelRect& box, std::uint32_t* out, int pitch) const;
  void Copy(Kept& pic, int x, int y);
  bool BlendHere(const Kept& pic, const SDL_Rect& part, int x, int y);
  // Blends `part` of straight-colour pixels (rows `stride` apart; `ink` each row's span, or null) placed at
  // x, y onto `target`, within `clip`.
  bool BlendOnto(SDL_Surface* target, const SDL_Rect& clip, const std::uint32_t* pixels, int stride,
                 const std::array<int, 2>* ink, const SDL_Rect& part, int x, int y);

  std::unordered_map<std::uint64_t, Kept> shapes_;
  std::unordered_map<std::uint64_t, Kept> pictures_;
  std::uint64_t drawing_ = 0;
  bool into_ = false;      // drawing into pictures_[drawing_]
  bool turnable_ = false;  // the picture being drawn is to be shown turned
  std::vector<RenderVertex> shifted_;
  std::vector<std::uint32_t> readBack_;
  std::uint64_t frame_ = 0;
  std::size_t pixels_ = 0;
};

}  // namespace engine
