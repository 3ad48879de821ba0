#pragma once
// Pictures generated in code for the world's surfaces, one per theme, made on first use and shared while
// anything holds them (a level switch to another theme frees the old ones).
#include "art/LevelTheme.hpp"
#include "platform/engine/render/Texture.hpp"

namespace game {

class ArtTextures {
 public:
  // Greyscale grain (white = no change) that tints the track body: blotches, pebbles, strata.
  // Tiles seamlessly both ways; meant to repeat every kNoiseTile metres.
  static engine::TextureHandle TerrainNoise(LevelTheme theme);
  static constexpr float kNoiseTile = 4.0f;
  // The band along the top of the track, u along the track (repeats), v across it from the top: a lip that
  // rises above the surface line (kEdgeLip of the height), the surface band, then a soft shadow on the body.
  static engine::TextureHandle TerrainEdge(LevelTheme theme);
  static constexpr float kEdgeWidth = 0.56f;  // metres across the whole picture
  static constexpr float kEdgeLip = 0.125f;   // share above the surface line
  static constexpr float kEdgeRepeat = 2.2f;  // metres along the track per repeat
  // Wooden planks running along u, for ramps and crates; repeats both ways.
  static engine::TextureHandle Planks();
  // Greyscale stone grain for rocks; repeats both ways.
  static engine::TextureHandle Stone();
};

}  // namespace game
