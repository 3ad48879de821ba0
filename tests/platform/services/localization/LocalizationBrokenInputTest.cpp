/*
 * Feeds the localization service damaged locale files and indexes, and pins down how it degrades:
 * what is skipped, which log line names it and which text is shown instead. A test that damages
 * files does so before Initialize(), which reads them. Two parameterised suites send whole-file
 * failures and unusable indexes through one body each. The plain tests cover damage to single
 * entries, tables and listed locales, where the sound neighbours must still load.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/services/localization/LocaleFolderFixture.hpp"
#include "platform/services/localization/Localization.hpp"

using namespace engine;

namespace {

class LocalizationBrokenInputTest : public testsupport::LocaleFolderFixture {};

struct BrokenFile {
  // This becomes the last part of the test's name, so it must be unique in its suite and made of
  // letters, digits and underscores only.
  const char* name;
  const char* text;
  const char* problem;  // part of the logged line
};

// Each case breaks de.json as a whole: it is logged by name and skipped, German stays listed (saved indices
// keep their meaning) and shows the English texts, and French goes on working.
class LocalizationBrokenFileTest : public testsupport::LocaleFolderFixture,
                                   public testing::WithParamInterface<BrokenFile> {};

TEST_P(LocalizationBrokenFileTest, IsLoggedByNameAndSkippedWhileTheOthersWork) {
  Write("de.json", GetParam().text);
  Localization::Initialize();
  // The file name and the problem must stand in one and the same Error line; two separate lines
  // would not do.
  EXPECT_TRUE(LoggedAs(LogType::Error, "\"locales/de.json\"", GetParam().problem)) << GetParam().name;
  ASSERT_EQ(Localization::AvailableLocales().size(), 3u);
  // The index lists en, de, fr, so de is 1. Were the broken locale dropped from the list, fr would
  // move from 2 to 1.
  EXPECT_EQ(Localization::IndexOf("de"), 1);
  ASSERT_TRUE(Localization::SetSelectedLocale("de"));
  // German is selected but has no texts, so the lookup falls through to the fallback locale's
  // "RETRY".
  EXPECT_EQ(Localization::GetString("UI", "retry"), "RETRY");
  ASSERT_TRUE(Localization::SetSelectedLocale("fr"));
  EXPECT_EQ(Localization::GetString("UI", "retry"), "REJOUER");
}

// The cases go from text that does not parse, through a wrong top level, to wrong members inside a
// valid object. Each problem is a piece of the logged message, so a change to the log wording has
// to be repeated here.
INSTANTIATE_TEST_SUITE_P(
    Localization, LocalizationBrokenFileTest,
    testing::Values(BrokenFile{"NotJson", "{\"table\": \"UI\", \"entries\": {\"retry\": \"NOCHMAL\",}", "parse error"},
                    BrokenFile{"Empty", "", "parse error"},
                    BrokenFile{"TopLevelList", R"(["UI", {"retry": "NOCHMAL"}])", "top level is array"},
                    BrokenFile{"EntriesNotAnObject", R"({"table": "UI", "entries": "NOCHMAL"})",
                               "\"entries\", not an object"},
                    BrokenFile{"NoEntries", R"({"table": "UI"})", "no \"entries\""},
                    BrokenFile{"TableNameNotText", R"({"table": 7, "entries": {"retry": "NOCHMAL"}})",
                               "no \"table\" name"},
                    BrokenFile{"TablesNotAList", R"({"tables": {"table": "UI", "entries": {}}})",
                               "\"tables\" is object, not a list"}),
    [](const testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

// The damage is limited to the entry: "retry" is the number 5 and falls back to English, while
// "greet" from the same table stays German. Such a case is logged as a Warning, unlike the Error
// for a broken file.
TEST_F(LocalizationBrokenInputTest, AnEntryThatIsNotTextIsSkippedAloneWithAWarning) {
  Write("de.json", R"({"table": "UI", "entries": {"retry": 5, "greet": "Hallo {0}, {1} Münzen", "list": ["a"]}})");
  Localization::Initialize();
  Localization::SetSelectedLocale("de");
  EXPECT_TRUE(LoggedAs(LogType::Warning, "\"locales/de.json\"", "\"UI/retry\" is number, not a text"));
  EXPECT_TRUE(LoggedAs(LogType::Warning, "\"locales/de.json\"", "\"UI/list\" is array"));
  EXPECT_EQ(Localization::GetString("UI", "retry"), "RETRY");
  EXPECT_EQ(Localization::GetString("UI", "greet", "Jo", 3), "Hallo Jo, 3 Münzen");
}

// Skipping works per table here. "UI" has a list for its entries and falls back to English, while
// "Race", which comes after it in the same file, still loads in German.
TEST_F(LocalizationBrokenInputTest, ABrokenTableInAListIsSkippedAndTheRestOfTheFileLoads) {
  Write("de.json", R"({"tables": [{"table": "UI", "entries": []}, {"table": "Race", "entries": {"go": "LOS"}}]})");
  Localization::Initialize();
  Localization::SetSelectedLocale("de");
  EXPECT_TRUE(LoggedAs(LogType::Error, "\"locales/de.json\"", "table \"UI\""));
  EXPECT_EQ(Localization::GetString("Race", "go"), "LOS");
  EXPECT_EQ(Localization::GetString("UI", "retry"), "RETRY");
}

// A file that is absent counts as a Warning, where one that is present but unusable is an Error.
// The locale can still be selected in both cases.
TEST_F(LocalizationBrokenInputTest, AMissingLocaleFileIsAWarningAndTheLocaleShowsEnglish) {
  Remove("fr.json");
  Localization::Initialize();
  EXPECT_TRUE(LoggedAs(LogType::Warning, "no string table \"locales/fr.json\""));
  ASSERT_TRUE(Localization::SetSelectedLocale("fr"));
  EXPECT_EQ(Localization::GetString("UI", "retry"), "RETRY");
}

TEST_F(LocalizationBrokenInputTest, WithoutEnglishTheKeysAreShown) {
  Remove("en.json");
  Localization::Initialize();
  ASSERT_TRUE(Localization::IsInitialized());
  // The index still lists en and names it as the default, so it is selected although it has no
  // texts.
  EXPECT_EQ(Localization::SelectedLocale()->code, "en");
  // Neither the selected locale nor the fallback, here both en, has the entry, so the key itself
  // is the result.
  EXPECT_EQ(Localization::GetString("UI", "retry"), "retry");
  Localization::SetSelectedLocale("fr");
  EXPECT_EQ(Localization::GetString("UI", "retry"), "REJOUER");
  // French has no "greet" and the fallback has no texts at all. The key comes back unchanged and
  // the arguments are not used.
  EXPECT_EQ(Localization::GetString("UI", "greet", "x", 1), "greet");
}

TEST_F(LocalizationBrokenInputTest, EnglishLeftOutOfTheIndexLeavesNoFallback) {
  // This index names neither a fallback nor a default. The warning still speaks of "en", so that
  // is the fallback code assumed when none is given.
  Write("index.json", R"({"locales": [{"code": "de"}, {"code": "fr"}]})");
  Localization::Initialize();
  EXPECT_TRUE(LoggedAs(LogType::Warning, "fallback locale \"en\" is not listed"));
  EXPECT_EQ(Localization::FallbackLocale(), nullptr);
  EXPECT_EQ(Localization::SelectedLocale()->code, "de");  // the first listed
  EXPECT_EQ(Localization::GetString("UI", "retry"), "NOCHMAL");
  // en.json is still in the folder and holds this entry, but an unlisted locale is not consulted,
  // so the key is shown.
  EXPECT_EQ(Localization::GetString("UI", "only_en"), "only_en");
}

struct BrokenIndex {
  const char* name;
  // Null stands for an index file that does not exist, which is a different case from an empty
  // one.
  const char* text;
  const char* problem;
};

class LocalizationBrokenIndexTest : public testsupport::LocaleFolderFixture,
                                    public testing::WithParamInterface<BrokenIndex> {};

// An unusable index leaves no locales, but the service still initialises, so nobody waits for ever.
TEST_P(LocalizationBrokenIndexTest, LeavesNoLocalesButInitialises) {
  if (GetParam().text) Write("index.json", GetParam().text);
  else Remove("index.json");
  bool initialised = false;
  // Registered before Initialize() so that the test sees a waiting callback being released, not
  // one that runs because the service is already up.
  Localization::WhenInitialized([&] { initialised = true; });
  Localization::Initialize();
  EXPECT_TRUE(initialised);
  EXPECT_TRUE(LoggedAs(LogType::Error, "\"locales/index.json\"", GetParam().problem)) << GetParam().name;
  EXPECT_TRUE(Localization::AvailableLocales().empty());
  EXPECT_EQ(Localization::SelectedLocale(), nullptr);
  // With no locales even index 0 is out of range, and the call must report that instead of
  // selecting something.
  EXPECT_FALSE(Localization::SetSelectedLocale(0));
  EXPECT_EQ(Localization::GetString("UI", "retry"), "retry");
}

INSTANTIATE_TEST_SUITE_P(
    Localization, LocalizationBrokenIndexTest,
    testing::Values(BrokenIndex{"Missing", nullptr, "cannot read"},
                    BrokenIndex{"NotJson", "{\"locales\": [", "parse error"},
                    BrokenIndex{"TopLevelText", "\"en\"", "top level is string"},
                    BrokenIndex{"LocalesNotAList", R"({"locales": {"code": "en"}})", "\"locales\" is object"},
                    BrokenIndex{"NoLocales", R"({"fallback": "en"})", "\"locales\" is missing"}),
    [](const testing::TestParamInfo<BrokenIndex>& info) { return std::string(info.param.name); });

// The log messages count positions in the file from 0 and include the skipped entries, while the
// resulting list closes the gaps. So de is "locale 6" in the log but locales[1], and fr is "locale
// 7" but locales[2].
TEST_F(LocalizationBrokenInputTest, BadIndexEntriesAreSkippedOneByOne) {
  Write("index.json", R"({"locales": [
    {"code": "en", "displayName": "English"},
    "de",
    {"displayName": "No code"},
    {"code": "../../etc/passwd"},
    {"code": "fr/../de"},
    {"code": "en", "displayName": "Second English"},
    {"code": "de", "displayName": 3, "englishName": ["German"], "fonts": "Noto Sans"},
    {"code": "fr", "displayName": "Français", "fonts": ["Noto Sans", 4]}]})");
  Localization::Initialize();
  const auto& locales = Localization::AvailableLocales();
  ASSERT_EQ(locales.size(), 3u);
  EXPECT_EQ(locales[0].code, "en");
  // When a code is repeated the first entry wins; "Second English" must not replace its name.
  EXPECT_EQ(locales[0].displayName, "English");
  EXPECT_EQ(locales[1].code, "de");
  EXPECT_EQ(locales[1].displayName, "de");  // wrong-typed names give way to the code
  EXPECT_TRUE(locales[1].fonts.empty());
  EXPECT_EQ(locales[2].displayName, "Français");
  // One element that is not text discards the whole font list, including the valid "Noto Sans"
  // before it.
  EXPECT_TRUE(locales[2].fonts.empty());
  EXPECT_TRUE(LoggedAs(LogType::Error, "locale 1 is string, not an object"));
  EXPECT_TRUE(LoggedAs(LogType::Error, "locale 2 has no valid \"code\""));
  // The code becomes part of a file name, so one with path pieces is refused with the same message
  // as a missing code.
  EXPECT_TRUE(LoggedAs(LogType::Error, "locale 3 has no valid \"code\""));
  EXPECT_TRUE(LoggedAs(LogType::Error, "locale 4 has no valid \"code\""));
  EXPECT_TRUE(LoggedAs(LogType::Error, "locale 5 repeats the code \"en\""));
  EXPECT_TRUE(LoggedAs(LogType::Warning, "locale 6 \"displayName\" is number"));
  EXPECT_TRUE(LoggedAs(LogType::Warning, "locale 7 \"fonts\" is not a list of texts"));
  Localization::SetSelectedLocale("de");
  EXPECT_EQ(Localization::GetString("UI", "retry"), "NOCHMAL");
}

TEST_F(LocalizationBrokenInputTest, AFolderOutsideTheAssetsIsRefused) {
  // The folder is taken relative to the assets root and this one climbs out of it. The loader
  // refuses it, and the service ends up as with an unusable index: initialised, with no locales.
  Localization::Initialize("../locales");
  EXPECT_TRUE(Logged("Resources refused"));
  EXPECT_TRUE(Localization::IsInitialized());
  EXPECT_TRUE(Localization::AvailableLocales().empty());
}

}  // namespace
