#pragma once
// The colours of one level theme, shared by the backdrop, the terrain, the props and the effects, so a theme
// reads as one picture.
#include "art/LevelTheme.hpp"
#include "platform/engine/Math.hpp"

namespace game {

struct ThemePalette {
  LevelTheme theme = LevelTheme::desert;

  engine::Color skyTop, skyBottom;
  // Far silhouettes (dunes, hills, mountains): body colour, the darker side, the snow caps.
  engine::Color farColor, farShade, farCap;
  // Mid layer (near dunes, trees, pine forest).
  engine::Color midColor, midShade, midDetail;
  // Dark shapes passing in front of the race.
  engine::Color accentColor;
  bool clouds = false;
  engine::Color cloudColor, cloudShade;
  bool snowfall = false;

  // Track body: its colour at the surface, the shade right under the edge band, the deep colour.
  engine::Color trackTop, trackShade, trackDeep;
  // Surface band along the top of the track.
  engine::Color edgeColor, edgeShade, edgeDetail;
  // Spray thrown by a rear wheel on this ground.
  engine::Color sprayLight, sprayDark;

  static const ThemePalette& For(LevelTheme theme);
};

}  // namespace game
