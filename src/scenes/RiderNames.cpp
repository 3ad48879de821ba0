/*
 * Reads a list of names from a text resource. Load fetches the text and Parse splits it into
 * trimmed lines; if either step leaves no names, Load returns a copy of the built-in list instead,
 * so its result is not empty.
 */
#include "scenes/RiderNames.hpp"

#include <optional>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"

namespace game {

std::vector<std::string> RiderNames::Parse(std::string_view text) {
  std::vector<std::string> names;
  // A UTF-8 byte order mark would otherwise stick to the first name.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // The carriage return is included so that files with Windows line ends give clean names.
  constexpr std::string_view kSpace = " \t\r\v\f";
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a line break; the rest is then set to empty, which ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const std::size_t first = line.find_first_not_of(kSpace);
    if (first == std::string_view::npos) continue;
    // For " Ann \r" the first kept position is 1 and the last is 3, giving a length of 3: "Ann".
    // The search from the end must succeed, as blank lines were skipped above.
    line = line.substr(first, line.find_last_not_of(kSpace) - first + 1);
    names.emplace_back(line);
  }
  return names;
}

const std::vector<std::string>& RiderNames::BuiltIn() {
  static const std::vector<std::string> names{"MudSlinger", "Kenji_77", "LunaRides", "DustStorm",
                                              "Mateo.R",    "Aylin22",  "BlitzKid",  "Olek_MX"};
  return names;
}

std::vector<std::string> RiderNames::Load(std::string_view path) {
  const std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Warning("Rider names file '{}' not found; using the built-in names", path);
    return BuiltIn();
  }
  std::vector<std::string> names = Parse(*text);
  if (names.empty()) {
    engine::Log::Warning("Rider names file '{}' has no names; using the built-in names", path);
    return BuiltIn();
  }
  return names;
}

}  // namespace game
