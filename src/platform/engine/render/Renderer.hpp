#pragma once
// Draws every frame: the cameras in depth order (each clears its viewport as told, then draws the world
// drawables it sees), then the screen layers (canvases) in sorting order. Two targets: a window's renderer
// (accelerated when available, software otherwise, vsync per Application::vSyncCount) or, headless, a
// software renderer on an in-memory surface that needs no video device. A headless renderer draws only when
// asked (renderEveryFrame false by default) so simulation stays fast; screenshots render on demand.
// A renderer joins the engine that exists when it is made as a module (create it after the other modules,
// so it draws last) and leaves it when destroyed.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/EngineModule.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace engine {

class Engine;
class Window;

// Bytes the renderer may keep. Past a budget what was drawn least recently goes first (never what this frame
// drew) and is made again when drawn. Text masks have their own budget in FontLibrary.
struct RenderBudget {
  // Kept pictures and shapes of the software renderer (a picture costs 4 bytes a pixel).
  std::size_t keptPictureBytes = 24u << 20;
  // Textures uploaded to the renderer (4 bytes a texel). An evicted texture whose CPU pixels were dropped
  // (Texture::SetRepaint) is painted again when drawn; the others kept theirs.
  std::size_t uploadedBytes = 96u << 20;
};

class Renderer final : public EngineModule {
 public:
  // Headless, into a surface of this size (Application's screen size follows it).
  explicit Renderer(int width = 1280, int height = 720);
  // Into the window; throws std::runtime_error when no renderer can be created.
  explicit Renderer(Window& window);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  static Renderer* TryGet();

  bool renderEveryFrame;
  bool headless() const { return window_ == nullptr; }
  int width() const;
  int height() const;
  // Headless only: a new surface size (Application's screen size follows).
  void Resize(int width, int height);

  void Render() override;
  void EndFrame() override;
  // Draws a frame now, whatever renderEveryFrame says.
  void RenderNow();
  // Writes a PNG of the current frame, rendering it first if this frame was not drawn yet. On failure the
  // reason goes to `why` when given, else to the log.
  bool SaveScreenshot(const std::string& path, std::string* why = nullptr);
  // A pixel of the last drawn frame (rendering one if none was), from the top-left corner.
  Color ReadPixel(int x, int y);
  // 0xRRGGBBAA of the same.
  std::uint32_t ReadPixelRGBA(int x, int y);

  const RenderStats& lastStats() const { return stats_; }
  std::uint64_t framesRendered() const { return framesRendered_; }
  // Uploaded textures currently held by the backend.
  std::size_t uploadedTextures() const;
  std::size_t uploadedBytes() const;
  std::size_t keptPictureBytes() const;
  void SetBudget(const RenderBudget& budget);
  const RenderBudget& budget() const;

 private:
  struct Impl;
  void DrawFrame();
  void EnsureFrame();
  std::unique_ptr<Impl> impl_;
  Window* window_ = nullptr;
  Engine* engine_ = nullptr;
  RenderStats stats_;
  std::uint64_t framesRendered_ = 0;
  int renderedFrame_ = -1;  // Time::frameCount of the frame last drawn
  bool frameDirty_ = true;
};

}  // namespace engine
