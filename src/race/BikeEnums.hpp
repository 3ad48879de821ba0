#pragma once
// Who rides a bike, and how strong a computer rider is.
namespace game {

enum class controlType { PLAYER = 0, AI = 1 };

enum class Difficulty { easy = 0, medium = 1, hard = 2, extrahard = 3 };

}  // namespace game
