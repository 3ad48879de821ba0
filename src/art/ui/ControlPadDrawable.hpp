#pragma once
// The look of one race control on the overlay: a big translucent disc with a light rim, a tinted glow and a
// white glyph (throttle arrow, brake arrow, the two curved lean arrows, or the joystick's base and knob),
// drawn at the object's origin in its local units (reference pixels under the overlay camera).
#include "platform/engine/Math.hpp"
#include "platform/engine/render/Drawable.hpp"

namespace game {

enum class ControlGlyph { Throttle, Brake, LeanBack, LeanForward, StickBase, StickKnob };

class ControlPadDrawable : public engine::Drawable {
 public:
  ControlPadDrawable(ControlGlyph glyph, float radius, engine::Color accent);

  ControlGlyph glyph;
  float radius;
  engine::Color accent;
  engine::Color fill = engine::Color::Hex(0x14213D).WithAlpha(0.42f);
  engine::Color rim = engine::Color::white().WithAlpha(0.55f);
  engine::Color ink = engine::Color::white().WithAlpha(0.92f);

  void Draw(engine::RenderContext& context) override;
  bool GetWorldBounds(engine::Rect& bounds) const override;

 private:
  void DrawLook(engine::RenderContext& context) const;
  void DrawArrow(engine::RenderContext& context, bool up) const;
  void DrawCurvedArrow(engine::RenderContext& context, bool counterClockwise) const;
};

}  // namespace game
