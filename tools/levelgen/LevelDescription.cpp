/*
 * Turns the text of a level description into a LevelDescription, one line at a time. Header words
 * set fields directly, while any other first word is looked up in a table of feature commands that
 * says how many numbers, which options and which flags it takes. Faults are thrown as
 * DescriptionError from any depth and become the error text and an empty result at the end of the
 * parser. Option values are stored as text and turned into numbers only when a caller asks for
 * them, so such a fault appears after parsing.
 */
#include "LevelDescription.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <sstream>

namespace levelgen {
namespace {

struct Command {
  const char* name;
  int numbers;                       // positional numbers
  bool word;                         // a positional word before the numbers
  std::set<std::string> options;     // allowed name=value options
  std::set<std::string> flags;       // allowed bare words
  const char* usage;
};

// Built on the first call and kept for the whole run, so pointers to its entries stay valid. For
// kicker, "hint" is listed twice because a bare hint lands in the flags and hint=value in the
// options.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"flat", 1, false, {"coins"}, {}, "flat LENGTH"},
      {"hill", 2, false, {"coins"}, {}, "hill HEIGHT LENGTH"},
      {"valley", 2, false, {"coins"}, {}, "valley DEPTH LENGTH"},
      {"rise", 2, false, {"coins"}, {}, "rise HEIGHT LENGTH"},
      {"drop", 2, false, {"coins"}, {}, "drop HEIGHT LENGTH"},
      {"whoops", 3, false, {"coins"}, {}, "whoops COUNT HEIGHT WAVELENGTH"},
      {"kicker", 2, false, {"back", "coins", "speed", "hint"}, {"hint"}, "kicker HEIGHT ANGLE"},
      {"tabletop", 3, false, {"landlen", "coins", "speed"}, {}, "tabletop HEIGHT TOP ANGLE"},
      {"stepup", 2, false, {"coins", "speed"}, {}, "stepup HEIGHT ANGLE"},
      {"gap", 3, false, {"land", "deck", "landlen", "coins", "speed"}, {}, "gap GAP HEIGHT ANGLE"},
      {"woodramp", 2, false, {"coins", "speed", "look"}, {}, "woodramp HEIGHT ANGLE"},
      {"prop", 0, true, {"dx", "scale"}, {}, "prop KIND"},
      {"finish", 1, false, {}, {}, "finish RUNOUT"},
  };
  return commands;
}

bool ParseNumber(const std::string& text, double& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  // The whole word must be used up, so "12m" is refused because ptr stops at the m. from_chars
  // also accepts "inf" and "nan", which isfinite turns away.
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

[[noreturn]] void Fail(int line, const std::string& what) {
  throw DescriptionError(fmt::format("line {}: {}", line, what));
}

}  // namespace

double FeatureCommand::Option(const std::string& name, double fallback) const {
  auto it = options.find(name);
  if (it == options.end()) return fallback;
  double v = 0;
  // The parser checks only an option's name, so speed=abc gets through it and throws here, in the
  // hands of whoever reads the option.
  if (!ParseNumber(it->second, v)) Fail(line, fmt::format("{}={} is not a number", name, it->second));
  return v;
}

std::string FeatureCommand::Text(const std::string& name, const std::string& fallback) const {
  auto it = options.find(name);
  return it == options.end() ? fallback : it->second;
}

std::optional<LevelDescription> ParseLevelDescription(std::string_view text, std::string& error) {
  LevelDescription level;
  bool haveNumber = false, haveTheme = false;
  try {
    std::istringstream in{std::string(text)};
    int lineNo = 0;
    for (std::string raw; std::getline(in, raw);) {
      ++lineNo;
      // Cutting the comment before splitting makes a line with only a comment count as empty. It
      // also means a level name cannot contain '#'.
      if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
      std::vector<std::string> words = Words(raw);
      if (words.empty()) continue;
      const std::string& head = words[0];
      auto number = [&](std::size_t i) {
        double v = 0;
        // The size test comes first, so words[i] is read only when it exists; it also refuses
        // extra words, as in "level 3 4".
        if (words.size() != i + 1 || !ParseNumber(words[i], v)) Fail(lineNo, head + " needs one number");
        return v;
      };

      if (head == "level") {
        double v = number(1);
        if (v < 1 || v > 9999 || v != std::floor(v)) Fail(lineNo, "level must be a whole number from 1 to 9999");
        level.number = static_cast<int>(v);
        haveNumber = true;
      } else if (head == "name") {
        // Taken from the raw line instead of the split words, so that spaces inside the name
        // survive: "name Dune  Run" keeps both blanks.
        auto start = raw.find("name") + 4;
        auto first = raw.find_first_not_of(" \t", start);
        auto last = raw.find_last_not_of(" \t\r");
        if (first == std::string::npos) Fail(lineNo, "name needs a text");
        level.name = raw.substr(first, last - first + 1);
      } else if (head == "theme") {
        if (words.size() != 2 || (words[1] != "desert" && words[1] != "jungle" && words[1] != "snow"))
          Fail(lineNo, "theme must be desert, jungle or snow");
        level.theme = words[1];
        haveTheme = true;
      } else if (head == "seed") {
        double v = number(1);
        // The upper limit lies just below 2^53, up to which a double holds every whole number
        // exactly, so the seed converts without rounding.
        if (v < 0 || v != std::floor(v) || v > 9.0e15) Fail(lineNo, "seed must be a whole number");
        level.seed = static_cast<std::uint64_t>(v);
      } else if (head == "speed") {
        level.speed = number(1);
        if (level.speed < 5 || level.speed > 25) Fail(lineNo, "speed must lie between 5 and 25 m/s");
      } else if (head == "props") {
        level.propSpacing = number(1);
        if (level.propSpacing != 0 && level.propSpacing < 4) Fail(lineNo, "props spacing must be 0 or at least 4 m");
      } else if (head == "start") {
        level.startX = number(1);
      } else if (head == "tutorial") {
        if (words.size() != 1) Fail(lineNo, "tutorial takes nothing");
        level.tutorial = true;
      } else {
        const Command* command = nullptr;
        for (const Command& c : Commands())
          if (head == c.name) command = &c;
        if (!command) Fail(lineNo, fmt::format("unknown command \"{}\"", head));
        FeatureCommand feature;
        feature.kind = head;
        feature.line = lineNo;
        std::size_t i = 1;
        if (command->word) {
          // A word with '=' is refused as the kind, so "prop scale=2" gets the usage text instead
          // of a prop called "scale=2".
          if (words.size() < 2 || words[1].find('=') != std::string::npos)
            Fail(lineNo, fmt::format("usage: {}", command->usage));
          feature.word = words[1];
          i = 2;
        }
        // The order of the tests matters: anything with '=' is an option, then numbers are tried,
        // then flags, and what remains is an error.
        for (; i < words.size(); ++i) {
          const std::string& w = words[i];
          double v = 0;
          if (auto eq = w.find('='); eq != std::string::npos) {
            std::string name = w.substr(0, eq);
            if (!command->options.count(name)) Fail(lineNo, fmt::format("{} has no option \"{}\"", head, name));
            if (feature.options.count(name)) Fail(lineNo, fmt::format("option \"{}\" given twice", name));
            feature.options[name] = w.substr(eq + 1);
          } else if (ParseNumber(w, v)) {
            // "gap 12 speed=15 3" fails here, since the 3 follows an option.
            if (!feature.options.empty() || !feature.flags.empty())
              Fail(lineNo, fmt::format("numbers come before options; usage: {}", command->usage));
            feature.args.push_back(v);
          } else if (command->flags.count(w)) {
            feature.flags.insert(w);
          } else {
            Fail(lineNo, fmt::format("{} does not understand \"{}\"", head, w));
          }
        }
        // Counted after the whole line is read, so too few and too many numbers give the same
        // message: "hill 3" has one where two are needed.
        if (static_cast<int>(feature.args.size()) != command->numbers)
          Fail(lineNo, fmt::format("{} needs {} number{}; usage: {}", head, command->numbers,
                                   command->numbers == 1 ? "" : "s", command->usage));
        level.features.push_back(std::move(feature));
      }
    }
    // These faults belong to the whole text, so their messages carry no line number.
    if (!haveNumber) throw DescriptionError("the description has no \"level\" line");
    if (!haveTheme) throw DescriptionError("the description has no \"theme\" line");
    if (level.features.empty()) throw DescriptionError("the description has no track features");
  } catch (const DescriptionError& failure) {
    error = failure.what();
    return std::nullopt;
  }
  return level;
}

}  // namespace levelgen
