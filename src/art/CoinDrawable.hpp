#pragma once
// A coin lying on the track: a gold disc with a darker rim, an embossed star and a white shine, spinning
// about its vertical axis (its width follows the cosine of a turning angle, so the edge shows as it turns).
#include "art/ShapeMesh.hpp"
#include "platform/engine/render/Drawable.hpp"

namespace game {

class CoinDrawable : public engine::Drawable {
 public:
  static constexpr engine::Color kGold = engine::Color::Hex(0xFFC83D);
  static constexpr engine::Color kRim = engine::Color::Hex(0xE08E00);

  float radius = 0.35f;
  float turnsPerSecond = 0.6f;
  // Where in its turn the coin starts; neighbours differ so a row of coins ripples.
  float phase = 0.0f;

  // Width of the face now, as a fraction of its full width (never quite zero: the edge stays visible).
  float WidthAt(float seconds) const;

  void Draw(engine::RenderContext& context) override;
  bool GetWorldBounds(engine::Rect& bounds) const override;

 private:
  void Build();
  ShapeMesh face_, edge_;
  float builtRadius_ = -1;
};

}  // namespace game
