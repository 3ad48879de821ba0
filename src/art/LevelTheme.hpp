#pragma once
// The three looks a track can wear. The level file names one; every drawable of the world is painted in it.
namespace game {

enum class LevelTheme { desert = 0, jungle = 1, snow = 2 };

// "desert", "jungle" or "snow": the level file's word for the theme.
const char* ThemeName(LevelTheme theme);

}  // namespace game
