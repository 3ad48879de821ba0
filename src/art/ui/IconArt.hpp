#pragma once
// The interface's little pictures, drawn in code: white glyphs meant to be tinted by their Image (the coin
// keeps its own gold), each with a soft drop shadow baked in. Sprites are shared while anything shows them and
// kept from one scene to the next that uses them too (LazyArt::Kept); an icon is painted when an ArtImage
// first draws it.
#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/Sprite.hpp"

namespace game {

enum class IconKind {
  None,
  Pause,
  Play,
  Retry,
  Home,
  Coin,
  Lock,
  Star,
  Video,
  Close,
  Snowflake,
  Arrow,  // points right
  ArrowUp,
  ArrowDown,
  ArrowLeft,
  Spinner,  // a ring with a fading tail, for loading
  Bike,     // silhouette, the stand-in picture of an offered bike
};

class IconArt {
 public:
  // The shared sprite of an icon; an empty sprite for None.
  static engine::Sprite Get(IconKind kind);
  // The glyph alone (no shadow), at its native size; for tests and for art that composes icons.
  static engine::Pixmap Draw(IconKind kind);
  // Width / height of an icon's picture.
  static float Aspect(IconKind kind);
};

}  // namespace game
