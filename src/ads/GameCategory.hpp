#pragma once
// The kind of game this is, as the promotion network files it: it picks the category file of the remote
// configuration.
#include <optional>
#include <string_view>

namespace game {

enum class GameCategory { Driving, Simulation, Action, Racing, Casual, Tapping, Match3, Other };

// "ads2018/<file>.xml" of the category on the remote host; `Other` is filed as "Innovative".
std::string_view GameCategoryFile(GameCategory category);
// The category of its enumeration name ("Racing"); nullopt for any other text.
std::optional<GameCategory> GameCategoryNamed(std::string_view name);

}  // namespace game
