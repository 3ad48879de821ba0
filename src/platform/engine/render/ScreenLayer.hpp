#pragma once
// Something that draws in screen space after every world camera: the interface's canvases. Layers draw by
// band, then in ascending ScreenSortingOrder (then creation order). A layer registers itself while it exists and says
// whether it wants drawing this frame.
//
// DrawScreen receives a context whose space is target pixels, origin at the bottom-left, y up, size
// context.targetSize(). A canvas pushes its scale (reference pixels to target pixels) and draws its widgets.
#include <cstdint>
#include <vector>

namespace engine {

class RenderContext;

class ScreenLayer {
 public:
  ScreenLayer();
  virtual ~ScreenLayer();
  ScreenLayer(const ScreenLayer&) = delete;
  ScreenLayer& operator=(const ScreenLayer&) = delete;

  virtual int ScreenSortingOrder() const = 0;
  // Lower bands draw first whatever their sorting order (camera-drawn canvases under overlays).
  virtual int ScreenLayerBand() const { return 1; }
  virtual bool ScreenLayerVisible() const = 0;
  virtual void DrawScreen(RenderContext& context) = 0;

  std::uint64_t screenLayerCreation() const { return creation_; }
  // Every live layer, in no particular order. Engine-internal.
  static const std::vector<ScreenLayer*>& All();

 private:
  std::uint64_t creation_;
};

}  // namespace engine
