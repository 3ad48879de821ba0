#pragma once
// Base of the widgets that draw inside a canvas (images, texts). The canvas calls DrawGraphic with the
// context already in the object's local space and the object's rect. raycastTarget makes the graphic catch
// the pointer for its object and the objects above it. A Selectable on the object sets the state look
// (pressed darker and lowered, disabled grey) that the graphic mixes into its colour.
#include "platform/engine/Automatable.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Object.hpp"

namespace engine {

class RenderContext;
class RectTransform;

class Graphic : public Component, public ColorTarget {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  // State look written by a Selectable.
  Color stateTint = Color::white();
  float stateGrey = 0;  // 0..1 blend towards grey
  bool statePressed = false;

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  // Looked up once and kept (a component never moves to another object).
  RectTransform* rectTransform() const;
  // The colour to draw with: color with the state look mixed in.
  Color DrawColor() const { return ApplyState(color); }
  Color ApplyState(Color c) const;

  virtual void DrawGraphic(RenderContext& context, Rect rect) = 0;
  // Whether a point in the object's local space hits the graphic (the rect by default).
  virtual bool HitTest(Vector2 local, Rect rect) const { return rect.Contains(local); }

 protected:
  // Called once a draw with the target pixels per local unit: whether the graphic's size on the target has
  // changed within the last half second of frames (a scale animation), so it is drawn from a few sizes.
  bool SizeChanging(float pixelScale);

 private:
  mutable Ref<RectTransform> rectTransform_;
  float lastPixelScale_ = 0;
  int scaleSettling_ = 0;  // frames left that still count as changing
};

}  // namespace engine
