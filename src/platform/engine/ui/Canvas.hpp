#pragma once
// The root of an interface drawn over the world (a screen-space overlay). Widgets under it are laid out in
// canvas units ("reference pixels"): with ScaleWithScreenSize the canvas is referenceResolution big when the
// screen has that size, and otherwise one canvas unit covers scaleFactor() screen pixels, where the scale
// blends the width and height ratios logarithmically by matchWidthOrHeight (0: follow the width, 1: the
// height), or with Expand takes the smaller of the two. The canvas drives its own Transform so that world positions of
// its widgets are screen pixels (origin bottom-left), like the usual engine. Canvases draw after every camera, in
// ascending sortingOrder. A canvas under another canvas is part of that one (drawn and hit in its hierarchy order).
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/render/ScreenLayer.hpp"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// ScaleWithScreenSize: blend the width and height ratios by matchWidthOrHeight, or Expand: take the smaller
// ratio, so the whole reference box is on every screen shape and only grows the other way.
enum class CanvasScreenMatchMode { MatchWidthOrHeight, Expand };
// Overlay canvases draw over everything; a camera-space canvas draws with its camera: under every overlay
// canvas, and not at all while that camera is off. Without a camera it draws as an overlay.
enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Camera;

class Canvas : public Component, public ScreenLayer {
 public:
  Canvas();
  ~Canvas() override;

  Vector2 referenceResolution{1920.0f, 1080.0f};
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  float matchWidthOrHeight = 0.5f;
  CanvasScreenMatchMode screenMatchMode = CanvasScreenMatchMode::MatchWidthOrHeight;
  float constantScaleFactor = 1.0f;  // ConstantPixelSize only
  int sortingOrder = 0;
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;  // ScreenSpaceCamera only

  // Screen pixels per canvas unit, for the current screen (Application's screen size) or a given one.
  float scaleFactor() const;
  float ScaleFactorFor(Vector2 screenSize) const;
  // Canvas size in canvas units.
  Vector2 size() const;
  // The canvas rect in its own local space (centred on the canvas's origin).
  Rect localRect() const;
  // Screen pixels (bottom-left) <-> the canvas's local space.
  Vector2 ScreenToLocal(Vector2 screen) const;
  Vector2 LocalToScreen(Vector2 local) const;
  Affine2 LocalToScreenMatrix() const;

  bool isRootCanvas() const;
  // The root canvas an object belongs to (itself if it carries one), or null.
  static Canvas* RootOf(const GameObject& object);
  // Matrix from an object's local space to its root canvas's local space (the canvas's parents ignored).
  static Affine2 ToCanvasLocal(const GameObject& object, const Canvas& canvas);

  // Drives the canvas Transform and lays out every RectTransform under it (unchanged ones cost a
  // compare; see RectTransform).
  void UpdateLayout();
  // Whether the screen or the scaling settings changed since the last UpdateLayout.
  bool ScaleChangedSinceLayout() const;
  // Objects under the canvas whose raycast-target graphics contain the screen point, front-most first.
  // Inactive objects, disabled graphics, groups that do not block raycasts, points outside a RectMask2D
  // and objects scaled to nothing are passed over.
  void Raycast(Vector2 screenPoint, std::vector<GameObject*>& hits) const;

  // Root canvases being drawn, front-most (drawn last) first.
  static std::vector<Canvas*> RootCanvasesFrontToBack();

  int ScreenSortingOrder() const override { return sortingOrder; }
  int ScreenLayerBand() const override;
  bool ScreenLayerVisible() const override;
  void DrawScreen(RenderContext& context) override;

  // Every live canvas in creation order. Engine-internal.
  static const std::vector<Canvas*>& All();

 private:
  // Everything the scale depends on; the scale is worked out again only when one of them changes.
  struct ScaleInputs {
    Vector2 screen, referenceResolution;
    float matchWidthOrHeight, constantScaleFactor;
    CanvasScaleMode scaleMode;
    CanvasScreenMatchMode screenMatchMode;
    bool operator==(const ScaleInputs&) const = default;
  };
  ScaleInputs CurrentScaleInputs() const;
  mutable ScaleInputs scaleInputs_{};
  mutable float scale_ = 0;  // 0: not worked out yet
  ScaleInputs laidScale_{};
  bool laidOut_ = false;
};

}  // namespace engine
