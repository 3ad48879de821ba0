#pragma once
// One interface language of the localisation service, as listed in assets/locales/index.json.
#include <string>
#include <vector>

namespace engine {

struct Locale {
  std::string code;         // BCP 47 identifier code ("de", "pt-BR"); also names the string-table file
  std::string displayName;  // the language's name in itself ("Deutsch"), for pickers
  std::string englishName;  // "German"
  std::string identifier;   // "German (de)": the locale's name in logs
  std::vector<std::string> fonts;  // font families that cover the script, preferred first

  bool operator==(const Locale&) const = default;
};

}  // namespace engine
