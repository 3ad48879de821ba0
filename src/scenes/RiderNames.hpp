#pragma once
// The names the lobby's opponents draw from: assets/names.txt, one name per line. Blank lines and the
// spaces around a name are dropped. A missing or empty file is logged and gives a short built-in list, so a
// lobby always has names to draw.
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RiderNames {
 public:
  // Resource path of the names file.
  static constexpr std::string_view kPath = "names.txt";

  static std::vector<std::string> Load(std::string_view path = kPath);
  // The names of a file's text, in file order.
  static std::vector<std::string> Parse(std::string_view text);
  static const std::vector<std::string>& BuiltIn();
};

}  // namespace game
