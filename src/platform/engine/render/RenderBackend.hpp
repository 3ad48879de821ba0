#pragma once
// What a RenderContext hands its batches to: the SDL renderer in the game, a recorder in tests.
// Vertices are in target pixels (origin top-left, y down). Engine-internal.
#include <cstdint>
#include <span>

#include "platform/engine/Transform.hpp"
#include "platform/engine/render/Texture.hpp"

namespace engine {

// Laid out like SDL_Vertex so a backend passes it through without copying.
struct RenderVertex {
  float x, y;
  std::uint8_t r, g, b, a;
  float u, v;
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Triangles (three indices each); texture may be null for untextured colour.
  virtual void Submit(const Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices) = 0;
  // Null: no clipping.
  virtual void SetClip(const PixelRect* clip) = 0;

  // Rectangle shortcuts, for backends whose rectangle fills and picture copies beat their triangle filler
  // (SDL's software renderer by twenty times per pixel). The context only calls them when this says yes, and
  // only for quads that land as upright rectangles on whole target pixels with one colour.
  virtual bool AcceptsRects() const { return false; }
  // One colour over the rectangle (blended when translucent).
  virtual void FillRect(const PixelRect& rect, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    (void)rect, (void)r, (void)g, (void)b, (void)a;
  }
  // The texture region from (u0, v0) to (u1, v1) stretched over rect, tinted; u1 < u0 or v1 < v0 mirrors.
  // False when the backend cannot copy that region exactly (not on whole texels): the caller draws triangles.
  virtual bool CopyRect(const Texture& texture, float u0, float v0, float u1, float v1, const PixelRect& rect,
                        std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    (void)texture, (void)u0, (void)v0, (void)u1, (void)v1, (void)rect, (void)r, (void)g, (void)b, (void)a;
    return false;
  }
  // A text line: the fill mask in `fillRgba` (its alpha ignored) over the outline mask (null: none; it covers
  // the fill, which sits centred in it) in `outlineRgba`, as one straight-alpha picture of those colours would
  // look, stretched (smoothly) over rect, faded by `alpha`. For a backend whose tinted copies are slow, or to
  // fade an outlined line exactly; it may keep the line composed in those colours. False: the caller draws the
  // masks tinted.
  virtual bool CopyTextLine(const Texture& fill, const Texture* outline, std::uint32_t fillRgba,
                            std::uint32_t outlineRgba, const PixelRect& rect, std::uint8_t alpha) {
    (void)fill, (void)outline, (void)fillRgba, (void)outlineRgba, (void)rect, (void)alpha;
    return false;
  }
  // A translucent shape whose triangles do not overlap, drawn again each frame where it was before (interface
  // panels, rings). A backend that pays per blended triangle may keep a picture of it and copy that instead.
  // False: not drawn, the caller submits the triangles.
  virtual bool DrawShape(std::span<const RenderVertex> vertices, std::span<const int> indices) {
    (void)vertices, (void)indices;
    return false;
  }

  // Kept pictures of static content, drawn into once with the backend's own rasteriser and copied after.
  virtual bool AcceptsPictures() const { return false; }
  // Whether the picture is there (and so stays kept a while longer).
  virtual bool HasPicture(std::uint64_t key) {
    (void)key;
    return false;
  }
  // Sends everything until EndPicture into a new width x height picture, transparent where nothing is drawn;
  // copying it then looks like drawing it there. False: it cannot be made. A backend may wait to make
  // pictures until they are asked for again, unless they are `lasting`.
  virtual bool BeginPicture(std::uint64_t key, int width, int height, bool lasting) {
    (void)key, (void)width, (void)height, (void)lasting;
    return false;
  }
  virtual void EndPicture() {}
  // The picture with its top-left corner on target pixel (x, y), at its own size.
  virtual void DrawPicture(std::uint64_t key, int x, int y) { (void)key, (void)x, (void)y; }
  // The picture stretched (smoothly) over `dest`.
  virtual void DrawPictureScaled(std::uint64_t key, const PixelRect& dest) { (void)key, (void)dest; }
  // As BeginPicture for lasting content, for a picture to be shown turned (DrawTurnedPicture).
  virtual bool BeginTurnedPicture(std::uint64_t key, int width, int height) {
    (void)key, (void)width, (void)height;
    return false;
  }
  // The picture resampled (smoothly) over the target pixels of `box`: the centre of each maps by
  // `targetToPicture` to a point in the picture's pixels (its top-left corner at 0, 0); what maps outside
  // it stays as it was. False: no such picture, nothing drawn.
  virtual bool DrawTurnedPicture(std::uint64_t key, const Affine2& targetToPicture, const PixelRect& box) {
    (void)key, (void)targetToPicture, (void)box;
    return false;
  }
};

}  // namespace engine
