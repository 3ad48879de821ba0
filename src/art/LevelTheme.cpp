/*
 * Gives a theme's lower-case word, or "?" for a value outside the enum.
 */
#include "art/LevelTheme.hpp"

namespace game {

const char* ThemeName(LevelTheme theme) {
  switch (theme) {
    case LevelTheme::desert:
      return "desert";
    case LevelTheme::jungle:
      return "jungle";
    case LevelTheme::snow:
      return "snow";
  }
  return "?";
}

}  // namespace game
