/*
 * Fills one colour table per level theme and hands out shared read-only references to them. The
 * Make functions assign a default-constructed palette field by field, and For keeps the finished
 * copies. A field that a maker leaves out keeps its default from the struct, so a new field needs
 * a value in each maker or a default that suits them all.
 */
#include "art/ThemePalette.hpp"

namespace game {
namespace {

using engine::Color;

// Snowfall is not assigned, so it stays false. The spray repeats the edge band's main colour and
// the track's top colour; change them together to keep the match.
ThemePalette MakeDesert() {
  ThemePalette p;
  p.theme = LevelTheme::desert;
  p.skyTop = Color::Hex(0x5EB6F0);
  p.skyBottom = Color::Hex(0xFBE3B0);
  p.farColor = Color::Hex(0xE9B872);
  p.farShade = Color::Hex(0xDDA862);
  p.farCap = Color::Hex(0xF6D49A);
  p.midColor = Color::Hex(0xD9994F);
  p.midShade = Color::Hex(0xC4843E);
  p.midDetail = Color::Hex(0x7F9A4A);  // the odd cactus on the near dunes
  p.accentColor = Color::Hex(0x6E3F1F);
  p.clouds = true;
  p.cloudColor = Color::Hex(0xFFFFFF);
  p.cloudShade = Color::Hex(0xF3E2CC);
  p.trackTop = Color::Hex(0xC98A4B);
  p.trackShade = Color::Hex(0xA86C35);
  p.trackDeep = Color::Hex(0x8A5426);
  p.edgeColor = Color::Hex(0xF2CD8A);
  p.edgeShade = Color::Hex(0xD9AE68);
  p.edgeDetail = Color::Hex(0xFFE3AE);
  p.sprayLight = Color::Hex(0xF2CD8A);
  p.sprayDark = Color::Hex(0xC98A4B);
  return p;
}

// The dark spray repeats trackShade, while the light spray has a colour of its own.
ThemePalette MakeJungle() {
  ThemePalette p;
  p.theme = LevelTheme::jungle;
  p.skyTop = Color::Hex(0x7FD3E8);
  p.skyBottom = Color::Hex(0xE4F7D2);
  p.farColor = Color::Hex(0x3E8E4F);
  p.farShade = Color::Hex(0x357F45);
  p.farCap = Color::Hex(0x5CA866);
  p.midColor = Color::Hex(0x2D6B3C);
  p.midShade = Color::Hex(0x245A31);
  p.midDetail = Color::Hex(0x5A3D26);  // trunks
  p.accentColor = Color::Hex(0x173D22);
  p.clouds = true;
  p.cloudColor = Color::Hex(0xFFFFFF);
  p.cloudShade = Color::Hex(0xD5EEE4);
  p.trackTop = Color::Hex(0x6B4A2E);
  p.trackShade = Color::Hex(0x553920);
  p.trackDeep = Color::Hex(0x3F2A17);
  p.edgeColor = Color::Hex(0x5BBF3A);
  p.edgeShade = Color::Hex(0x3F9A28);
  p.edgeDetail = Color::Hex(0x8DDB5C);
  p.sprayLight = Color::Hex(0x8A6440);
  p.sprayDark = Color::Hex(0x553920);
  return p;
}

// The one maker that turns snowfall on. Clouds are off, yet their colours are filled in, so
// switching the flag needs no other edit.
ThemePalette MakeSnow() {
  ThemePalette p;
  p.theme = LevelTheme::snow;
  p.skyTop = Color::Hex(0x9FC6E8);
  p.skyBottom = Color::Hex(0xEEF6FF);
  p.farColor = Color::Hex(0xC9D8EA);
  p.farShade = Color::Hex(0xB3C6DD);
  p.farCap = Color::Hex(0xFFFFFF);
  p.midColor = Color::Hex(0x8FA9C9);
  p.midShade = Color::Hex(0x7A95B8);
  p.midDetail = Color::Hex(0x4F6F8F);  // pine forest
  p.accentColor = Color::Hex(0x3E5A78);
  p.clouds = false;
  p.cloudColor = Color::Hex(0xFFFFFF);
  p.cloudShade = Color::Hex(0xDCE8F5);
  p.snowfall = true;
  p.trackTop = Color::Hex(0xE8F0F8);
  p.trackShade = Color::Hex(0xB7C7D9);
  p.trackDeep = Color::Hex(0x9FB3CB);
  p.edgeColor = Color::Hex(0xFFFFFF);
  p.edgeShade = Color::Hex(0xCFE6F7);
  p.edgeDetail = Color::Hex(0xA9D4F2);
  p.sprayLight = Color::Hex(0xFFFFFF);
  p.sprayDark = Color::Hex(0xCFE0F0);
  return p;
}

}  // namespace

// The first call builds all three palettes, whichever theme it asks for; later calls return the
// same objects, so callers may hold on to the reference.
const ThemePalette& ThemePalette::For(LevelTheme theme) {
  static const ThemePalette desert = MakeDesert();
  static const ThemePalette jungle = MakeJungle();
  static const ThemePalette snow = MakeSnow();
  switch (theme) {
    case LevelTheme::jungle: return jungle;
    case LevelTheme::snow: return snow;
    // Leaves the switch for the shared return below, which also catches a value outside the enum.
    case LevelTheme::desert: break;
  }
  return desert;
}

}  // namespace game
