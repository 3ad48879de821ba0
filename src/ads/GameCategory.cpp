/*
 * Maps categories to file paths and names to categories through one table, whose row order must
 * match the enumeration because the index is the enum value.
 */
#include "ads/GameCategory.hpp"

#include <array>
#include <utility>

namespace game {

namespace {
// Name and file of each category, in enumeration order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kCategories{{
    {"Driving", "ads2018/Driving.xml"},
    {"Simulation", "ads2018/Simulation.xml"},
    {"Action", "ads2018/Action.xml"},
    {"Racing", "ads2018/Racing.xml"},
    {"Casual", "ads2018/Casual.xml"},
    {"Tapping", "ads2018/Tapping.xml"},
    {"Match3", "ads2018/Match3.xml"},
    {"Other", "ads2018/Innovative.xml"},
}};
}  // namespace

std::string_view GameCategoryFile(GameCategory category) {
  const auto index = static_cast<std::size_t>(category);
  // A value outside the table, such as 8 or a negative one, falls back to the last row,
  // Innovative.xml.
  return index < kCategories.size() ? kCategories[index].second : kCategories.back().second;
}

std::optional<GameCategory> GameCategoryNamed(std::string_view name) {
  // Matching is exact and case-sensitive: "Racing" stops at index 3, "racing" finds nothing.
  for (std::size_t i = 0; i < kCategories.size(); ++i)
    if (kCategories[i].first == name) return static_cast<GameCategory>(i);
  return std::nullopt;
}

}  // namespace game
