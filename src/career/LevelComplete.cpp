#include "career/LevelComplete.hpp"

namespace game {

void LevelComplete::UpdateLevelsUnlock() {}

}  // namespace game
