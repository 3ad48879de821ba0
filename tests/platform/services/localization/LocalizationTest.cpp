/*
 * Drives the localization service through locale files on disk: a test adjusts the folder, calls
 * Initialize, then checks the locale list, the selection, the text lookups and the change notices.
 * Files must be written before the Initialize that is to see them, since loading happens there.
 * Lookups try the selected locale, then the fallback, then return the key itself. The service is
 * called without an instance, so selection and listeners are shared state that outlives a single
 * call. The last tests cover code that starts before the service is ready, both coroutines and
 * callbacks.
 */
#include "platform/services/localization/Localization.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/services/localization/LocaleFolderFixture.hpp"

using namespace engine;

namespace {

class LocalizationTest : public testsupport::LocaleFolderFixture {};

TEST_F(LocalizationTest, ListsTheLocalesInIndexOrderWithTheirNames) {
  Localization::Initialize();
  ASSERT_TRUE(Localization::IsInitialized());
  const auto& locales = Localization::AvailableLocales();
  // Fatal on purpose, because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(locales.size(), 3u);
  EXPECT_EQ(locales[0].code, "en");
  EXPECT_EQ(locales[1].code, "de");
  EXPECT_EQ(locales[2].code, "fr");
  EXPECT_EQ(locales[1].displayName, "Deutsch");
  EXPECT_EQ(locales[1].englishName, "German");
  // The identifier is put together from the English name and the code: "German" and "de" give
  // "German (de)".
  EXPECT_EQ(locales[1].identifier, "German (de)");
  EXPECT_EQ(locales[0].fonts, (std::vector<std::string>{"League Spartan", "Noto Sans"}));
  EXPECT_TRUE(locales[1].fonts.empty());
  EXPECT_EQ(Localization::IndexOf("fr"), 2);
  EXPECT_EQ(Localization::IndexOf("xx"), -1);
  ASSERT_NE(Localization::FallbackLocale(), nullptr);
  EXPECT_EQ(Localization::FallbackLocale()->code, "en");
}

TEST_F(LocalizationTest, StartsWithTheDefaultLocaleFromTheIndex) {
  // The default is listed last, so a service that simply took the first entry would select "en" at
  // index 0 and not "fr" at index 2.
  Write("index.json", R"({"default": "fr", "locales": [{"code": "en"}, {"code": "de"}, {"code": "fr"}]})");
  Localization::Initialize();
  ASSERT_NE(Localization::SelectedLocale(), nullptr);
  EXPECT_EQ(Localization::SelectedLocale()->code, "fr");
  EXPECT_EQ(Localization::SelectedLocaleIndex(), 2);
  // Names default to the code when the index gives none.
  EXPECT_EQ(Localization::AvailableLocales()[1].displayName, "de");
  // With no English name the code fills both halves of the identifier.
  EXPECT_EQ(Localization::AvailableLocales()[1].identifier, "de (de)");
}

TEST_F(LocalizationTest, BeforeInitialisationNothingIsListedOrSelectedAndKeysAreShown) {
  EXPECT_FALSE(Localization::IsInitialized());
  EXPECT_TRUE(Localization::AvailableLocales().empty());
  EXPECT_EQ(Localization::SelectedLocale(), nullptr);
  EXPECT_EQ(Localization::SelectedLocaleIndex(), -1);
  EXPECT_FALSE(Localization::SetSelectedLocale(0));
  EXPECT_FALSE(Localization::SetSelectedLocale("de"));
  // The lookup still returns something to show, the bare key, while the warning names table and
  // key.
  EXPECT_EQ(Localization::GetString("UI", "retry"), "retry");
  EXPECT_TRUE(LoggedAs(LogType::Warning, "UI/retry", "before the string tables were loaded"));
}

TEST_F(LocalizationTest, SelectingALocaleRaisesOneNoticeAndSwitchesTheTexts) {
  Localization::Initialize();
  std::vector<std::string> notices;
  // The listener runs inside SetSelectedLocale, which is why the vector can be checked right after
  // each call without stepping a frame.
  auto id = Localization::AddLocaleChanged([&](const Locale& locale) { notices.push_back(locale.code); });
  EXPECT_EQ(Localization::GetString("UI", "retry"), "RETRY");

  EXPECT_TRUE(Localization::SetSelectedLocale("de"));
  EXPECT_EQ(notices, std::vector<std::string>{"de"});
  EXPECT_EQ(Localization::SelectedLocaleIndex(), 1);
  EXPECT_EQ(Localization::GetString("UI", "retry"), "NOCHMAL");
  EXPECT_EQ(Localization::GetString("Race", "go"), "LOS");

  // The current locale again: no notice.
  EXPECT_TRUE(Localization::SetSelectedLocale(1));
  EXPECT_EQ(notices.size(), 1u);

  EXPECT_TRUE(Localization::SetSelectedLocale(2));
  EXPECT_EQ(notices, (std::vector<std::string>{"de", "fr"}));

  // Only the notice ends here: the next selection still succeeds and the count stays at two.
  Localization::RemoveLocaleChanged(id);
  EXPECT_TRUE(Localization::SetSelectedLocale(0));
  EXPECT_EQ(notices.size(), 2u);
}

TEST_F(LocalizationTest, AnUnlistedIndexOrCodeIsRefusedAndKeepsTheLocale) {
  Localization::Initialize();
  // Selected before the listener is added, so this change is not counted. A locale other than the
  // default also shows that a refusal keeps the selection and does not reset it.
  Localization::SetSelectedLocale("de");
  int notices = 0;
  Localization::AddLocaleChanged([&](const Locale&) { ++notices; });
  // Three locales make 0 to 2 valid, so 3 is the first index past the end, and -1 is what IndexOf
  // returns for an unknown code.
  for (int index : {-1, 3, 1000}) {
    EXPECT_FALSE(Localization::SetSelectedLocale(index)) << index;
  }
  EXPECT_FALSE(Localization::SetSelectedLocale("pt-BR"));
  EXPECT_FALSE(Localization::SetSelectedLocale(""));
  EXPECT_EQ(Localization::SelectedLocale()->code, "de");
  EXPECT_EQ(notices, 0);
  EXPECT_TRUE(LoggedAs(LogType::Warning, "no locale at index 3"));
  EXPECT_TRUE(LoggedAs(LogType::Warning, "no locale \"pt-BR\""));
}

TEST_F(LocalizationTest, AMissingTextFallsBackToEnglishThenToTheKeyWarningOncePerKey) {
  Localization::Initialize();
  Localization::SetSelectedLocale("fr");
  EXPECT_EQ(Localization::GetString("UI", "retry"), "REJOUER");

  // Asked twice so that the count below proves the warning is held back on the second lookup while
  // the text is still returned.
  EXPECT_EQ(Localization::GetString("UI", "only_en"), "English only");
  EXPECT_EQ(Localization::GetString("UI", "only_en"), "English only");
  EXPECT_EQ(CountLogged("\"UI/only_en\" has no fr text; showing the en text"), 1);

  EXPECT_EQ(Localization::GetString("UI", "nowhere"), "nowhere");
  EXPECT_EQ(Localization::GetString("UI", "nowhere"), "nowhere");
  // An unknown table is handled like an unknown key: the result is the key alone, and only the
  // warning mentions the table.
  EXPECT_EQ(Localization::GetString("Nope", "retry"), "retry");
  EXPECT_EQ(CountLogged("\"UI/nowhere\" has no text; showing the key"), 1);
  EXPECT_EQ(CountLogged("\"Nope/retry\" has no text"), 1);

  // Another locale missing the same key is worth its own warning.
  Localization::SetSelectedLocale("de");
  EXPECT_EQ(Localization::GetString("UI", "only_en"), "English only");
  EXPECT_EQ(CountLogged("\"UI/only_en\" has no de text"), 1);

  // HasString counts the fallback: "de" has no text of its own for this key, yet the answer is
  // true.
  EXPECT_TRUE(Localization::HasString("UI", "only_en"));
  EXPECT_FALSE(Localization::HasString("UI", "nowhere"));
  // The two lines are the "fr" and the "de" warning from GetString, so HasString itself logged
  // nothing.
  EXPECT_EQ(CountLogged("\"UI/only_en\""), 2);
}

TEST_F(LocalizationTest, AFeatureFileAddsItsTablesToItsLocaleOnly) {
  // A feature file is named code, dot, feature, and may hold one table directly or a list under
  // "tables", as the next one does. Its entries are merged into a table of the same name, so
  // "retry" from the base file stays beside "lobby_title".
  Write("de.lobby.json", R"({"table": "UI", "entries": {"lobby_title": "ONLINE-SPIEL"}})");
  Write("de.garage.json", R"({"tables": [{"table": "Garage", "entries": {"buy": "KAUFEN"}}]})");
  // One dotted part too many for a feature file, so its "stale" entry must not appear.
  Write("de.lobby.old.json", R"({"table": "UI", "entries": {"stale": "ALT"}})");
  // Shares only the leading letters "de" with the locale. Matching by bare prefix would load it
  // and turn "retry" into "FALSCH".
  Write("deu.json", R"({"table": "UI", "entries": {"retry": "FALSCH"}})");
  // A file that can't be parsed costs only its own entries: the base "fr" texts still load and one
  // log line names the file.
  Write("fr.lobby.json", "{ broken");
  Localization::Initialize();
  Localization::SetSelectedLocale("de");
  EXPECT_EQ(Localization::GetString("UI", "retry"), "NOCHMAL");
  EXPECT_EQ(Localization::GetString("UI", "lobby_title"), "ONLINE-SPIEL");
  EXPECT_EQ(Localization::GetString("Garage", "buy"), "KAUFEN");
  EXPECT_FALSE(Localization::HasString("UI", "stale"));
  Localization::SetSelectedLocale("fr");
  EXPECT_EQ(Localization::GetString("UI", "retry"), "REJOUER");
  EXPECT_EQ(CountLogged("fr.lobby.json"), 1);
}

TEST_F(LocalizationTest, ArgumentsFillTheNumberedPlaceholders) {
  Localization::Initialize();
  EXPECT_EQ(Localization::GetString("UI", "greet", "Ana", 300), "Hello Ana, 300 coins");
  Localization::SetSelectedLocale("de");
  // Arguments may be of mixed types, and a double is written without padding zeros, so 2.5 stays
  // "2.5".
  EXPECT_EQ(Localization::GetString("UI", "greet", std::string("Jo"), 2.5), "Hallo Jo, 2.5 Münzen");
  // A key without text still shows the key, arguments or not.
  EXPECT_EQ(Localization::GetString("UI", "nowhere", 1), "nowhere");
}

TEST(LocalizationFormatTest, ReplacesOnlyWellFormedPlaceholdersThatHaveAnArgument) {
  struct Case {
    const char* text;
    std::vector<std::string> arguments;
    const char* expected;
  };
  // A placeholder is an opening brace, digits only, and a closing brace; anything else is copied
  // as it stands, as is an index without an argument. The twenty nines are too large for a 64-bit
  // integer and must be left alone too, not wrap round to a small index. "{10}" needs all its
  // digits read: with eleven arguments it picks the last one, not argument 1 followed by a zero.
  const Case cases[] = {
      {"LEVEL {0}", {"7"}, "LEVEL 7"},
      {"{1} before {0}", {"a", "b"}, "b before a"},
      {"{0}{0}", {"x"}, "xx"},
      {"no placeholders", {"x"}, "no placeholders"},
      {"{1} has no argument", {"x"}, "{1} has no argument"},
      {"{} {x} {-1} { 0}", {"x"}, "{} {x} {-1} { 0}"},
      {"unclosed {0", {"x"}, "unclosed {0"},
      {"{99999999999999999999}", {"x"}, "{99999999999999999999}"},
      {"trailing {", {"x"}, "trailing {"},
      {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
      {"{0}", {"{1}", "no"}, "{1}"},  // arguments are not expanded again
      {"", {"x"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Localization::FormatArguments(c.text, c.arguments), c.expected) << c.text;
}

TEST_F(LocalizationTest, AReloadKeepsTheSelectedLocaleAndPicksUpNewTexts) {
  Localization::Initialize();
  Localization::SetSelectedLocale("de");
  int notices = 0;
  Localization::AddLocaleChanged([&](const Locale&) { ++notices; });
  Write("de.json", R"({"table": "UI", "entries": {"retry": "WIEDERHOLEN"}})");
  Localization::Initialize();
  EXPECT_EQ(Localization::SelectedLocale()->code, "de");
  EXPECT_EQ(Localization::GetString("UI", "retry"), "WIEDERHOLEN");
  // The selected code is the same after the reload, so no notice is raised even though the texts
  // changed.
  EXPECT_EQ(notices, 0);

  // The selected locale left the index: back to the default, which is a change.
  Write("index.json", R"({"locales": [{"code": "en"}, {"code": "fr"}]})");
  // This index names no default, and its first entry, "en", becomes the selection.
  Localization::Initialize();
  EXPECT_EQ(Localization::SelectedLocale()->code, "en");
  EXPECT_EQ(notices, 1);
}

TEST_F(LocalizationTest, AThrowingListenerIsLoggedAndTheOthersStillHearTheNotice) {
  Localization::Initialize();
  std::vector<std::string> heard;
  Localization::AddLocaleChanged([&](const Locale&) { heard.push_back("first"); });
  // Registered between the two others, so the test covers a listener before the throw and one
  // after it.
  Localization::AddLocaleChanged([](const Locale&) { throw std::runtime_error("listener broke"); });
  Localization::AddLocaleChanged([&](const Locale&) { heard.push_back("third"); });
  EXPECT_TRUE(Localization::SetSelectedLocale("de"));
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
  EXPECT_TRUE(Logged("listener broke"));
}

TEST_F(LocalizationTest, AListenerThatRemovesItselfOrAnotherDuringTheNoticeIsSafe) {
  Localization::Initialize();
  std::vector<std::string> heard;
  // Declared ahead of the lambda, which captures both by reference: the ids exist only once
  // AddLocaleChanged has returned, and the listener reads them later, when a notice runs.
  Localization::ListenerId self = 0, later = 0;
  self = Localization::AddLocaleChanged([&](const Locale&) {
    heard.push_back("self");
    Localization::RemoveLocaleChanged(self);
    Localization::RemoveLocaleChanged(later);
  });
  later = Localization::AddLocaleChanged([&](const Locale&) { heard.push_back("later"); });
  Localization::SetSelectedLocale("de");
  Localization::SetSelectedLocale("fr");
  // Removal takes effect within the running notice: "later" was registered when the "de" notice
  // began and still is not called. The "fr" change then finds no listener left.
  EXPECT_EQ(heard, std::vector<std::string>{"self"});
}

TEST_F(LocalizationTest, ALocaleChangeInsideANoticeLeavesEveryListenerWithTheNewestLocale) {
  Localization::Initialize();
  std::vector<std::string> first, second;
  Localization::AddLocaleChanged([&](const Locale& l) {
    first.push_back(l.code);
    // The nested call delivers "fr" to both listeners before the outer "de" notice gets to the
    // second one. The outer notice must then stop, or the second listener would end on "de" while
    // "fr" is selected.
    if (l.code == "de") Localization::SetSelectedLocale("fr");
  });
  Localization::AddLocaleChanged([&](const Locale& l) { second.push_back(l.code); });
  Localization::SetSelectedLocale("de");
  EXPECT_EQ(first, (std::vector<std::string>{"de", "fr"}));
  // The outdated "de" notice is not delivered after the newer "fr" one.
  EXPECT_EQ(second, std::vector<std::string>{"fr"});
  EXPECT_EQ(Localization::SelectedLocale()->code, "fr");
}

// ---------------------------------------------------------------- the initialised wait

class Waiter : public Behaviour {
 public:
  Routine AwaitLocalization() {
    steps.push_back("waiting");
    co_await Localization::WaitForInitialization();
    // Read after the wait, so "none" would reveal a routine resumed before a locale had been
    // chosen.
    steps.push_back(Localization::SelectedLocale() ? Localization::SelectedLocale()->code : "none");
  }
  std::vector<std::string> steps;
};

TEST_F(LocalizationTest, ARoutineWaitsUntilTheServiceHasInitialised) {
  auto& waiter = *scene().CreateObject("Waiter").AddComponent<Waiter>();
  waiter.StartRoutine(waiter.AwaitLocalization());
  // Many steps without initialisation, to catch a wait that merely lasts a few frames.
  Step(30);
  EXPECT_EQ(waiter.steps, std::vector<std::string>{"waiting"});
  Localization::Initialize();
  Step();
  EXPECT_EQ(waiter.steps, (std::vector<std::string>{"waiting", "en"}));
}

TEST_F(LocalizationTest, WhenInitializedRunsOnceAtInitialisationOrAtOnceAfterwards) {
  int early = 0, late = 0;
  Localization::WhenInitialized([&] { ++early; });
  EXPECT_EQ(early, 0);
  Localization::Initialize();
  EXPECT_EQ(early, 1);
  Localization::Initialize();  // a reload is not a second initialisation for the waiters
  EXPECT_EQ(early, 1);
  // Already initialised, so the callback runs inside this call and needs no step.
  Localization::WhenInitialized([&] { ++late; });
  EXPECT_EQ(late, 1);
}

TEST_F(LocalizationTest, WhenInitializedSkipsACallbackWhoseOwnerIsGone) {
  auto& object = scene().CreateObject("Owner");
  auto* owner = object.AddComponent<Waiter>();
  bool called = false;
  // Passing the owner ties the callback to its lifetime, which is what lets the lambda hold a raw
  // pointer to it.
  Localization::WhenInitialized(*owner, [&called, owner] {
    owner->steps.push_back("touched");  // would read freed memory if the owner were gone
    called = true;
  });
  // Destruction and a step both come before Initialize, so the owner is gone by the time waiting
  // callbacks are run.
  Destroy(&object);
  Step();
  Localization::Initialize();
  EXPECT_FALSE(called);
}

}  // namespace
