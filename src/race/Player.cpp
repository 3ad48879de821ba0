/*
 * Writes a standings entry as text: 12.5 and Ann give 12.5__Ann.
 */
#include "race/Player.hpp"

#include <fmt/format.h>

namespace game {

std::string Player::ToString() const { return fmt::format("{}__{}", distance, name); }

}  // namespace game
