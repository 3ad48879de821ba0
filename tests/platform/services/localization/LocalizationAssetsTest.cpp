// Checks the shipped locales in assets/locales: complete, consistent and drawable with the game's fonts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/services/localization/Localization.hpp"

using namespace engine;
using json = nlohmann::json;

namespace {

using Table = std::map<std::string, std::string>;
using Tables = std::map<std::string, Table>;

// Returns nothing for a bad lead byte, a sequence cut off by the end of the text or a wrong
// continuation byte. An empty text decodes to an empty list, which is a success.
std::optional<std::vector<char32_t>> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte tell how many bytes follow; a stray continuation byte matches
    // no pattern and gives -1. For "ç", stored as C3 A7, 0xC3 >> 5 is 6, so one byte follows.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    // The negative case has to be tested first, because the cast would turn -1 into a huge number.
    // The second test demands that the last byte of the sequence, at i + extra, still lies inside
    // the text.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
    // The shifted mask keeps just the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one,
    // two or three following bytes. For C3 A7 that leaves 3, and the loop makes (3 << 6) | 0x27 =
    // 0xE7.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next >> 6) != 0x2) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// What League Spartan draws: Latin with its extensions, and general punctuation.
bool LatinFontCovers(char32_t cp) {
  return (cp >= 0x20 && cp <= 0x24F) || cp == '\n' || (cp >= 0x1E00 && cp <= 0x1EFF) || (cp >= 0x2000 && cp <= 0x206F);
}

// Collecting into a set ignores order and repetition, so a translation may use {1} before {0} or
// repeat one, but may not drop or invent a number.
std::set<std::string> Placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\{\d+\})");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

// Adds to the given tables rather than replacing them, so several files can build up one locale; a
// key read again takes the later text. An unreadable file adds nothing, while malformed JSON
// throws out of json::parse() and fails the test.
void ReadTablesFile(const std::string& path, Tables& tables) {
  auto text = Resources::LoadText(path);
  if (!text) return;
  json root = json::parse(*text);
  // A file holds either a list under "tables" or one table at the top level. Wrapping the single
  // table in a list lets one loop read both shapes.
  std::vector<json> list = root.contains("tables") ? root["tables"].get<std::vector<json>>() : std::vector<json>{root};
  for (const json& table : list)
    for (const auto& [key, value] : table["entries"].items()) tables[table["table"]][key] = value.get<std::string>();
}

// The locale's main file and its feature files (<code>.<feature>.json).
Tables ReadTables(const std::string& code) {
  Tables tables;
  ReadTablesFile("locales/" + code + ".json", tables);
  const std::string prefix = "locales/" + code + ".";
  // The file must start with the prefix, and the next dot after it must be the one of ".json". For
  // "locales/en.shop.json" the prefix is 11 long and the dot is at 15 = 20 - 5, so it is read.
  // "locales/en.json" has no dot after the prefix, so the main file is not read twice.
  for (const std::string& file : Resources::ListFolder("locales", {".json"}))
    if (file.rfind(prefix, 0) == 0 && file.find('.', prefix.size()) == file.size() - 5) ReadTablesFile(file, tables);
  return tables;
}

class LocalizationAssetsTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The tap has to be in place before Initialize(), or problems logged while the locales load
    // would be missed.
    tap_ = Log::AddTap([this](LogType type, std::string_view line) {
      if (type != LogType::Info) problems_.emplace_back(line);
    });
    Resources::SetRoot({});
    Localization::Reset();
    Localization::Initialize();
  }
  void TearDown() override {
    Localization::Reset();
    // The tap's handler writes to a member of this fixture, so it must be gone before the fixture
    // is destroyed.
    Log::RemoveTap(tap_);
    Log::SetEcho(true);
  }
  std::vector<std::string> problems_;
  Log::ListenerId tap_ = 0;
};

TEST_F(LocalizationAssetsTest, LoadWithoutAnyWarning) {
  // The streamed message is evaluated only when the check fails, and then the list has a first
  // element.
  EXPECT_TRUE(problems_.empty()) << problems_.front();
  const auto& locales = Localization::AvailableLocales();
  ASSERT_GE(locales.size(), 6u);
  EXPECT_EQ(locales[0].code, "en");
  ASSERT_NE(Localization::FallbackLocale(), nullptr);
  EXPECT_EQ(Localization::FallbackLocale()->code, "en");
  EXPECT_EQ(Localization::SelectedLocale()->code, "en");
  std::set<std::string> names;
  // insert() reports false for a name already in the set, so two locales with the same display
  // name fail here.
  for (const Locale& locale : locales) EXPECT_TRUE(names.insert(locale.displayName).second) << locale.displayName;
}

TEST_F(LocalizationAssetsTest, EveryLocaleHasEveryEnglishKeyWithTheSamePlaceholders) {
  const Tables english = ReadTables("en");
  ASSERT_FALSE(english.empty());
  for (const Locale& locale : Localization::AvailableLocales()) {
    const Tables tables = ReadTables(locale.code);
    for (const auto& [table, entries] : english) {
      for (const auto& [key, text] : entries) {
        auto t = tables.find(table);
        const bool present = t != tables.end() && t->second.count(key) > 0;
        // This has to be an ASSERT: the lines below use the iterator t, which is the end iterator
        // when the table is missing.
        ASSERT_TRUE(present) << locale.code << " lacks " << table << "/" << key;
        const std::string& translated = t->second.at(key);
        EXPECT_FALSE(translated.empty()) << locale.code << " " << key;
        EXPECT_EQ(Placeholders(translated), Placeholders(text)) << locale.code << " " << key;
      }
    }
    // The reverse direction finds keys that English does not have. Testing count(table) first
    // keeps at(table) from throwing on an extra table.
    for (const auto& [table, entries] : tables)
      for (const auto& [key, text] : entries)
        EXPECT_TRUE(english.count(table) && english.at(table).count(key)) << locale.code << " has extra " << key;
  }
}

TEST_F(LocalizationAssetsTest, EveryTextCanBeDrawnWithTheFontsItsLocaleNames) {
  for (const Locale& locale : Localization::AvailableLocales()) {
    ASSERT_FALSE(locale.fonts.empty()) << locale.code;
    const bool latinFont = std::find(locale.fonts.begin(), locale.fonts.end(), "League Spartan") != locale.fonts.end();
    const bool noto = std::find(locale.fonts.begin(), locale.fonts.end(), "Noto Sans") != locale.fonts.end();
    EXPECT_TRUE(noto) << locale.code << ": Noto Sans covers every shipped script";
    // The display name comes from the index and is in no table, so it is added by hand to be
    // checked like the rest.
    std::vector<std::string> texts{locale.displayName};
    for (const auto& [table, entries] : ReadTables(locale.code))
      for (const auto& [key, text] : entries) texts.push_back(text);
    for (const std::string& text : texts) {
      auto codePoints = DecodeUtf8(text);
      ASSERT_TRUE(codePoints.has_value()) << locale.code << ": not UTF-8: " << text;
      // Texts of a locale that does not name League Spartan are checked for valid UTF-8 only.
      if (!latinFont) continue;
      for (char32_t cp : *codePoints)
        EXPECT_TRUE(LatinFontCovers(cp)) << locale.code << ": U+" << std::hex << static_cast<std::uint32_t>(cp)
                                         << " in \"" << text << "\" is not drawn by League Spartan";
    }
  }
}

TEST_F(LocalizationAssetsTest, EnglishCarriesTheGamesCaptionsWordForWord) {
  const std::pair<const char*, const char*> captions[] = {
      {"retry", "RETRY"},
      {"countdown_go", "GO"},
      {"hint_two_players", "YOU MUST COME \n 1st POSITION TO UNLOCK NEXT LEVEL."},
      {"hint_four_players", "YOU MUST COME ATLEAST\n 2nd POSITION TO UNLOCK NEXT LEVEL."},
      {"hint_six_players", "YOU MUST COME ATLEAST\n 3rd POSITION TO UNLOCK NEXT LEVEL."},
      {"claim_now", "You can Claim Now"},
      {"collect_reward", "Collect Reward!!"},
      {"better_luck", "Better Luck Next Time"},
  };
  // The comparison is exact, including the spaces before and after the line breaks, so tidying the
  // whitespace in the English file fails here.
  for (const auto& [key, text] : captions) EXPECT_EQ(Localization::GetString("UI", key), text) << key;
  EXPECT_EQ(Localization::GetString("UI", "reward_coins", 500), "Congratulations!! \nYou Got 500 Coins");
  EXPECT_EQ(Localization::GetString("UI", "wait_for_reward", "5:3:9"), "Wait For Reward \n5:3:9");
}

TEST_F(LocalizationAssetsTest, TheFirstLevelsObjectiveIsTranslatedEverywhere) {
  std::set<std::string> objectives;
  for (const Locale& locale : Localization::AvailableLocales()) {
    ASSERT_TRUE(Localization::SetSelectedLocale(locale.code));
    const std::string objective = Localization::GetString("UI", "objective_level1");
    // A missing text would show its key, and "objective_level1" has only 16 characters, so it
    // cannot pass. size() counts bytes, not characters.
    EXPECT_GT(objective.size(), 40u) << locale.code;
    objectives.insert(objective);
  }
  // The set drops equal texts, so a locale that shows the English objective through the fallback
  // makes the set smaller than the list.
  EXPECT_EQ(objectives.size(), Localization::AvailableLocales().size());
  // By now the list also holds whatever was logged by the language switches and lookups above, not
  // just by loading.
  EXPECT_TRUE(problems_.empty()) << problems_.front();
}

}  // namespace
