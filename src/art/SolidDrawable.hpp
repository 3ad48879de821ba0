#pragma once
// One of a level's extra solid shapes (ramps, table-tops, obstacles), drawn by its look: "ramp" wooden planks,
// "rock", "crate", "log" or "ice", in the theme's colours. The polygon is in the object's local space (the
// level's world coordinates for an object at the origin); it is triangulated once. An unknown look is
// reported once and drawn as plain ground, so a solid that bikes hit never goes invisible.
#include <span>
#include <string>
#include <vector>

#include "art/LevelTheme.hpp"
#include "art/ShapeMesh.hpp"
#include "platform/engine/render/Drawable.hpp"
#include "platform/engine/render/Texture.hpp"

namespace game {

class SolidDrawable : public engine::Drawable {
 public:
  SolidDrawable(std::span<const engine::Vector2> points, std::string look, LevelTheme theme);

  const std::string& look() const { return look_; }
  bool knownLook() const { return known_; }

  void Draw(engine::RenderContext& context) override;
  bool GetWorldBounds(engine::Rect& bounds) const override;

  static bool IsKnownLook(const std::string& look);

 private:
  void Build();
  std::string look_;
  LevelTheme theme_;
  bool known_;
  std::vector<engine::Vector2> points_;  // counter-clockwise
  engine::Rect bounds_{};
  // The textured fill, in a frame turned to the shape's main direction (planks follow a ramp's slope).
  std::vector<engine::Vector2> framePoints_;
  std::vector<int> indices_;
  engine::Affine2 frame_;
  engine::TextureHandle texture_;
  engine::Vector2 tile_{1, 1};
  engine::Color tint_ = engine::Color::white();
  ShapeMesh under_, over_;
  bool built_ = false;
};

}  // namespace game
