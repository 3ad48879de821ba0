#pragma once
// Scenery placed on a level, by kind: "cactus", "rock", "sign" (a bleached wooden sign), "palm", "fern", "log",
// "bridge_post" (a rope-bridge post), "pine" (with snow), "ice_block", "flag", "start_stand" (a small
// grandstand with a START banner), "finish_arch" (a checkered arch with flags), "marker" (a distance marker
// showing `label`). Kinds ignore case, spaces, '-' and '_'. An unknown kind is reported once and draws
// nothing. The origin is the prop's foot on the ground; scale it with the object's transform.
#include <cstdint>
#include <string>
#include <vector>

#include "art/LevelTheme.hpp"
#include "art/ShapeMesh.hpp"
#include "platform/engine/render/Drawable.hpp"

namespace game {

class PropDrawable : public engine::Drawable {
 public:
  enum class Kind {
    unknown,
    cactus,
    rock,
    sign,
    palm,
    fern,
    log,
    bridgePost,
    pine,
    iceBlock,
    flag,
    startStand,
    finishArch,
    marker
  };

  PropDrawable(std::string kind, LevelTheme theme, std::uint32_t seed = 1);

  // Text on a marker ("200m") or the sign; the stand and the arch have their own.
  std::string label;
  // For a bridge post: where the next post's top is, from this one's foot (local units); the rope hangs
  // between them. Zero: a short loose rope.
  engine::Vector2 ropeTo;

  Kind kind() const { return kind_; }
  const std::string& kindName() const { return kindName_; }
  static Kind ParseKind(const std::string& kind);

  void Draw(engine::RenderContext& context) override;
  bool GetWorldBounds(engine::Rect& bounds) const override;
  // The box the prop covers in its local space.
  engine::Rect localBounds() const;

 private:
  void Build();
  void DrawFlagCloth(engine::RenderContext& context, engine::Vector2 pole, float length, float height, engine::Color a,
                     engine::Color b, float seconds);

  std::string kindName_;
  Kind kind_;
  LevelTheme theme_;
  std::uint32_t seed_;
  ShapeMesh mesh_, cloth_;
  std::vector<engine::Vector2> clothEdge_;  // reused every frame
  engine::Vector2 builtRope_;
  bool built_ = false;
  std::uint64_t pictureKey_ = 0;
};

}  // namespace game
