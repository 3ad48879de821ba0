#pragma once
// The drawing API a Drawable receives. Points are given in the drawable's local space; the context carries
// the transform stack down to target pixels, a clip stack and an opacity stack, and batches triangles so
// consecutive draws with the same texture go to the backend together.
//
// Every drawing space is y up: world metres under a camera, reference pixels inside a canvas. A Rect is
// {x, y (bottom edge), width, height}; pictures and text are drawn upright with their top at y + height.
// Texture coordinates run u right and v down from the texture's top-left corner (0..1).
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/render/RenderBackend.hpp"
#include "platform/engine/render/Sprite.hpp"
#include "platform/engine/render/TextStyle.hpp"
#include "platform/engine/render/Texture.hpp"

namespace engine {

struct TextLine;

struct Vertex {
  Vector2 position;
  Color color = Color::white();
  Vector2 uv;
};

struct RenderStats {
  int drawables = 0;  // drawn
  int culled = 0;     // skipped by bounds
  int batches = 0;    // backend submissions
  int triangles = 0;
  int textDraws = 0;
  int rects = 0;         // quads sent as rectangle fills or picture copies instead of triangles
  int picturesMade = 0;  // kept pictures drawn into
};

class RenderContext {
 public:
  // Engine-internal: one context per frame pass. `root` maps the pass's space to target pixels.
  RenderContext(RenderBackend& backend, int targetWidth, int targetHeight);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;
  void BeginPass(const Affine2& root, const PixelRect* viewport);
  void EndPass();

  // Target size in pixels.
  Vector2 targetSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

  // Transforms: Push multiplies onto the current one (local = parent * m).
  void PushTransform(const Affine2& m);
  // Starts from the pass's own space again (world under a camera): for things simulated in world space.
  void PushSpaceRoot();
  void PopTransform();
  const Affine2& transform() const { return transforms_.back(); }
  // Target pixels per local unit (mean of both axes).
  float pixelScale() const;
  // The part of the pass space (world under a camera) that can be seen: viewport and clip, as a box.
  Rect visibleBounds() const;
  // The same in the current local space (an axis-aligned box around it).
  Rect visibleLocalBounds() const;

  // Clips further drawing to the rectangle (local space; the box around it on the target when rotated),
  // intersected with the current clip.
  void PushClipRect(Rect local);
  void PopClipRect();
  // Multiplies the alpha of everything drawn until the matching pop.
  void PushOpacity(float alpha);
  void PopOpacity();
  float opacity() const { return opacity_.back(); }

  // Triangle list: three vertices per triangle, or indices into vertices.
  void FillTriangles(std::span<const Vertex> vertices, const TextureHandle& texture = nullptr);
  void FillTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                     const TextureHandle& texture = nullptr);
  // Simple polygons (concave ones too), points in either winding; triangulated by ear clipping on each call,
  // so big static polygons should be triangulated once (Triangulator) and drawn with FillTriangles.
  void FillPolygon(std::span<const Vector2> points, Color color);
  // Vertical gradient across the polygon's own height.
  void FillPolygonGradient(std::span<const Vector2> points, Color top, Color bottom);
  // The texture repeated every tileSize local units from `origin`, tinted.
  void FillPolygonTextured(std::span<const Vector2> points, const TextureHandle& texture, Vector2 tileSize,
                           Color tint = Color::white(), Vector2 origin = {});
  // Same for a mesh already triangulated.
  void FillMeshTextured(std::span<const Vector2> points, std::span<const int> indices, const TextureHandle& texture,
                        Vector2 tileSize, Color tint = Color::white(), Vector2 origin = {});

  void FillRect(Rect rect, Color color);
  void FillGradientRect(Rect rect, Color top, Color bottom);
  void FillHorizontalGradientRect(Rect rect, Color left, Color right);
  void FillRoundedRect(Rect rect, float radius, Color color);
  // A border of `width` inside the rounded rect's edge.
  void StrokeRoundedRect(Rect rect, float radius, float width, Color color);
  // Segments follow the size on the target; `segments` > 0 forces a count.
  void FillCircle(Vector2 centre, float radius, Color color, int segments = 0);
  void FillEllipse(Vector2 centre, Vector2 radii, Color color, int segments = 0);
  void FillRing(Vector2 centre, float innerRadius, float outerRadius, Color color, int segments = 0);
  // A pie slice from startDegrees turning counter-clockwise by sweepDegrees (negative: clockwise).
  void FillPie(Vector2 centre, float radius, float startDegrees, float sweepDegrees, Color color);
  void DrawLine(Vector2 from, Vector2 to, float width, Color color);
  // Joined segments (mitred, bevelled where sharp); closed joins the last point to the first.
  void StrokePolyline(std::span<const Vector2> points, float width, Color color, bool closed = false);

  // A texture (region uv) stretched over dest, tinted.
  void DrawSprite(const TextureHandle& texture, Rect dest, Color tint = Color::white(), Rect uv = {0, 0, 1, 1});
  // A sprite at the local origin (its pivot there), in its own size in local units.
  void DrawSprite(const Sprite& sprite, Color tint = Color::white(), bool flipX = false, bool flipY = false);
  // A band `width` wide along the polyline, the texture repeating along it every `textureLength` local
  // units (0: the texture's aspect at this width). `align` places the band: 0.5 centred on the line,
  // 0 entirely on its left (above, for a line drawn left to right), 1 entirely on its right.
  // `startDistance` is how far along a longer path the first point lies, so a part of a path drawn alone
  // keeps the texture where the whole path would have it.
  void DrawTexturedStrip(std::span<const Vector2> points, float width, const TextureHandle& texture,
                         Color color = Color::white(), float textureLength = 0, float align = 0.5f,
                         float startDistance = 0);

  // Text laid out in box (local units), aligned by anchor. Lines wrap at box.width when style.wrap.
  void DrawText(const TextStyle& style, std::string_view utf8, Rect box, TextAnchor anchor, Color color);
  Vector2 MeasureText(const TextStyle& style, std::string_view utf8, float maxWidth = 0) const;

  // What `draw` emits, through a picture the backend keeps under `key` (with the scale and rotation in use):
  // drawn into once, then copied whole while it stays in view. For static content inside `area` (local
  // units), such as a terrain cell or a prop's shapes. The picture lands on whole pixels,
  // so it may sit up to half a pixel from where the triangles would; every picture drawn under one transform
  // is shifted alike, so neighbours still meet. Without such a backend `draw` just runs.
  // `lasting` content (never changes while it exists) gets its picture the first time; other content only
  // when it comes back a second frame.
  void DrawThroughPicture(std::uint64_t key, Rect area, const std::function<void()>& draw, bool lasting = false);
  // Makes the picture DrawThroughPicture would copy for lasting content, without drawing it anywhere: for
  // content about to come into view, so its picture is not made in the frame it appears. True when one
  // was made now.
  bool PreparePicture(std::uint64_t key, Rect area, const std::function<void()>& draw);
  // What `draw` emits for content whose size on the target keeps changing (a pulse, a pop-in): through a
  // picture made at the next scale up of a coarse ladder (about 9 % apart) and shrunk onto the target, so a
  // few pictures serve the whole animation. Upright, evenly scaled transforms only; otherwise, or without a
  // backend that keeps pictures, `draw` just runs.
  void DrawThroughLadderPicture(std::uint64_t key, Rect area, const std::function<void()>& draw);
  // What `draw` emits under the current transform, shown turned by `degrees` (anticlockwise in local space)
  // about the local origin: through one upright picture of `area` (local units) that the backend keeps and
  // turns as a whole, so a spinning subtree costs one smooth resampling a frame instead of every shape
  // turned. The picture is made again only when what `draw` emits changes (read each frame without
  // drawing), never for the angle alone. Without a backend that keeps pictures `draw` just runs, turned.
  void DrawTurned(Rect area, float degrees, const std::function<void()>& draw);

  // Sends what is batched to the backend.
  void Flush();
  // Engine-internal: the stack depths, to unwind after a drawable threw halfway.
  struct StackState {
    std::size_t transforms, clips, opacity;
  };
  StackState SaveState() const { return {transforms_.size(), clips_.size(), opacity_.size()}; }
  void RestoreState(const StackState& state);
  RenderStats& stats() { return stats_; }

 private:
  // The target pixels drawing can reach now: the innermost clip, else the viewport, else the whole target.
  PixelRect VisiblePixels() const;
  // Whether a box of target pixels lies wholly outside them.
  bool OutOfSight(Rect box) const;
  // Where the picture of `area` under the current transform lands and what it is kept as.
  struct PictureSpot {
    bool usable = false;  // the backend keeps pictures and the transform allows one
    std::uint64_t key = 0;
    Rect box;              // target pixels covered
    float lx = 0, ly = 0;  // the picture's corner relative to the transform's origin
    int w = 0, h = 0, x = 0, y = 0;
  };
  PictureSpot SpotFor(std::uint64_t key, Rect area) const;
  bool MakePicture(const PictureSpot& spot, const std::function<void()>& draw, bool lasting);
  // Runs `draw` with the picture of `spot` as the target (whatever the backend does with it).
  void DrawIntoSpot(const PictureSpot& spot, const std::function<void()>& draw);
  // Sends the batched triangles but keeps the batch's vertices and texture, for a split inside one draw.
  void SubmitBatch();
  void Emit(const TextureHandle& texture, std::span<const Vertex> vertices, std::span<const int> indices,
            bool snap = false);
  // A lone quad that lands as an upright one-colour rectangle goes to the backend's rectangle shortcut.
  bool TryRect(const TextureHandle& texture, std::span<const Vertex> vertices, std::span<const int> indices);
  // One laid-out line: the fill over the outline, as one picture in these colours would look, faded by alpha.
  void DrawTextLine(const TextLine& line, Rect rect, Color fill, Color outline, float alpha);
  void FillGradientRectDirect(Rect rect, Color top, Color bottom);
  void EmitQuad(const TextureHandle& texture, const Vector2 (&p)[4], const Color (&c)[4], const Vector2 (&uv)[4]);
  RenderVertex ToPixel(const Vertex& v) const;
  // Emit for a primitive whose triangles do not overlap.
  void EmitShape(std::span<const Vertex> vertices, std::span<const int> indices);
  void ApplyClip();
  int CircleSegments(float radius) const;
  // A filled outline fanned from `centre`, with a one-pixel soft edge along the outward normals.
  void EmitOutlineFill(Vector2 centre, std::span<const Vector2> pts, std::span<const Vector2> normals, Color color);
  // The band between two outlines of equal point count, soft on both edges.
  void EmitBand(std::span<const Vector2> outer, std::span<const Vector2> outerNormals, std::span<const Vector2> inner,
                std::span<const Vector2> innerNormals, Color color);

  RenderBackend* backend_;  // swapped for a hasher while a turned picture's look is read
  int width_, height_;
  std::vector<Affine2> transforms_;
  std::vector<PixelRect> clips_;
  std::vector<float> opacity_;
  Affine2 root_;
  PixelRect viewport_;
  bool hasViewport_ = false;
  TextureHandle batchTexture_;
  bool batchOpaque_ = false;
  std::vector<RenderVertex> batchVertices_;
  std::vector<int> batchIndices_;
  // Scratch buffers reused across calls, so drawing allocates nothing once warmed up.
  std::vector<Vertex> scratch_;
  std::vector<int> scratchIndices_;
  std::vector<Vector2> scratchPoints_, clipScratch_;
  std::vector<int> polygonIndices_;
  std::vector<char> triangleOpaque_;
  std::vector<RenderVertex> shapeVertices_;
  // Set while a primitive whose triangles never overlap emits: the backend may draw it from a picture.
  bool shapeDraw_ = false;
  bool recording_ = false;
  std::vector<Vector2> outline_, outlineNormals_, innerOutline_, innerNormals_;
  RenderStats stats_;
};

}  // namespace engine
