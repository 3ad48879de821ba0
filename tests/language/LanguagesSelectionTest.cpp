// The language list panel: what it highlights and applies when it starts, clicks that switch the language
// without saving it, the newest of several pending requests winning, and the two confirmations.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "language/LanguageFixture.hpp"
#include "language/LanguagesSelection.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "scenes/language/LanguagePages.hpp"

using game::LanguagePanelUse;
using game::LanguagesSelection;

namespace {

// Builds the shipped panel in either of its two uses and reads its state: which items glow, which
// is active and what the labels show. Build starts it as well, so preferences and the selected
// locale must be set before calling it.
class LanguagesSelectionTest : public languagetest::LanguageFixture {
 protected:
  // The panel alone in a fresh scene "LanguageTest", started.
  LanguagesSelection& Build(LanguagePanelUse use = LanguagePanelUse::StartUp) {
    LanguagesSelection* list = nullptr;
    // The builder writes the panel's address into a local through a captured reference, so it has
    // to run before Build returns; LoadSceneNow runs it at once.
    engine_->RegisterScene("LanguageTest", [&list, use](engine::Scene& s) {
      list = &game::BuildLanguagePanel(*game::kit::MakeCanvas(s, "Canvas", 0).gameObject(), use);
    });
    engine_->LoadSceneNow("LanguageTest");
    Step();
    return *list;
  }
  static bool Glows(const LanguagesSelection& list, std::size_t item) {
    // An item without a glow object counts as not glowing, while an item number outside the list
    // makes at() throw and fails the test.
    const engine::GameObject* glow = list.languages.at(item).glowChild.get();
    return glow && glow->activeSelf();
  }
  static int GlowCount(const LanguagesSelection& list) {
    int n = 0;
    for (std::size_t i = 0; i < list.languages.size(); ++i) n += Glows(list, i) ? 1 : 0;
    return n;
  }
  static std::string Shows(const engine::Text* label) { return label ? label->text : "<none>"; }
};

TEST_F(LanguagesSelectionTest, EveryAvailableLocaleGetsAButtonWithItsOwnNameAndAGlowThatIgnoresTaps) {
  LanguagesSelection& list = Build();
  const auto& locales = engine::Localization::AvailableLocales();
  ASSERT_EQ(list.languages.size(), locales.size());
  for (std::size_t i = 0; i < locales.size(); ++i) {
    const game::LanguageItem& item = list.languages[i];
    EXPECT_EQ(item.localeIndex, static_cast<int>(i));
    EXPECT_EQ(item.languageName, locales[i].displayName);
    ASSERT_TRUE(item.languageObject);
    EXPECT_EQ(item.languageObject->name, "Language_" + locales[i].code);
    ASSERT_TRUE(item.glowChild) << locales[i].code;
    // The glow is identified by position alone: it is the button's third child, index 2. Adding or
    // reordering children in the page builder would make the list highlight something else.
    EXPECT_EQ(item.glowChild.get(), &item.languageObject->transform().GetChild(2)->gameObject());
    // The glow is drawn over the button, so as a raycast target it would take the taps meant for
    // the button beneath it.
    EXPECT_FALSE(item.glowChild->GetComponent<engine::Image>()->raycastTarget);
    EXPECT_TRUE(item.languageObject->GetComponent<engine::Image>()->raycastTarget);
    const auto* name = item.languageObject->transform().Find("Content/Label");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->gameObject().GetComponent<engine::Text>()->text, locales[i].displayName);
  }
}

TEST_F(LanguagesSelectionTest, StartingHighlightsTheSavedLanguageOrFallsBackToTheFirst) {
  struct Case {
    const char* what;
    std::optional<int> saved;
    int highlighted;
    const char* locale;
  };
  for (const Case& c : {Case{"nothing saved", std::nullopt, 0, "en"}, Case{"French saved", 3, 3, "fr"},
                        Case{"Russian saved", 9, 9, "ru"}, Case{"an index no item carries", 42, 0, "en"},
                        Case{"a negative index", -5, 0, "en"}}) {
    SCOPED_TRACE(c.what);
    prefs_.DeleteKey("SelectedLocaleIndex");
    if (c.saved) prefs_.SetInt("SelectedLocaleIndex", *c.saved);
    // German is the outcome of none of the cases, so the locale found afterwards must have been
    // applied by the panel. With 42 saved, for example, no item matches, item 0 is highlighted and
    // English is selected.
    ASSERT_TRUE(engine::Localization::SetSelectedLocale("de"));  // neither outcome
    LanguagesSelection& list = Build();
    EXPECT_EQ(list.activeIndex, c.highlighted);
    // A count of one, together with the next check, shows that the right item glows and that no
    // other does.
    EXPECT_EQ(GlowCount(list), 1);
    EXPECT_TRUE(Glows(list, static_cast<std::size_t>(c.highlighted)));
    const std::string name = list.languages[static_cast<std::size_t>(c.highlighted)].languageName;
    EXPECT_EQ(Shows(list.selectedLanguageText.get()), name);
    EXPECT_EQ(Shows(list.selectedLanguageText1.get()), name);
    EXPECT_EQ(Selected(), c.locale);
    // Starting saves nothing.
    EXPECT_EQ(prefs_.HasKey("SelectedLocaleIndex"), c.saved.has_value());
    EXPECT_FALSE(prefs_.HasKey("LanguageSelected"));
  }
}

TEST_F(LanguagesSelectionTest, AnEmptyListHighlightsNothingAndAppliesNoLocale) {
  auto& list = *scene().CreateObject("EmptyList").AddComponent<LanguagesSelection>();
  // The old text shows that starting with an empty list clears the label and does not just leave
  // it alone.
  auto& label = *scene().CreateObject("Label").AddComponent<engine::Text>("stale");
  list.selectedLanguageText = &label;
  ASSERT_TRUE(engine::Localization::SetSelectedLocale("it"));
  // Selecting Italian above was itself reported to the listener, so the list is emptied to leave
  // room for changes the panel causes.
  changes_.clear();
  Step(3);
  EXPECT_EQ(list.activeIndex, -1);
  EXPECT_EQ(label.text, "");
  // The stamp counts requests to apply a locale; at 0 the panel has not even asked for one.
  EXPECT_EQ(list.applyStamp(), 0);
  EXPECT_TRUE(changes_.empty());
  // In an empty list even index 0 is out of range, and a confirmation has no item to save.
  list.OnLanguageClicked(0);
  list.OnSelectClickedMainMenu();
  Step();
  EXPECT_EQ(Selected(), "it");
  EXPECT_FALSE(prefs_.HasKey("SelectedLanguage"));
}

TEST_F(LanguagesSelectionTest, AClickSwitchesTheLanguageAtOnceButOnlyAConfirmationSavesIt) {
  prefs_.SetInt("SelectedLocaleIndex", 0);
  LanguagesSelection& list = Build();
  list.OnLanguageClicked(1);
  EXPECT_EQ(Selected(), "de");
  EXPECT_EQ(list.activeIndex, 1);
  EXPECT_TRUE(Glows(list, 1));
  EXPECT_FALSE(Glows(list, 0));
  EXPECT_EQ(Shows(list.selectedLanguageText.get()), "Deutsch");
  EXPECT_EQ(Shows(list.selectedLanguageText1.get()), "Deutsch");
  // A full second passes so that a delayed save would show up as well. The stored index must still
  // be the 0 from before the click.
  RunSeconds(1);
  EXPECT_EQ(prefs_.GetInt("SelectedLocaleIndex", -1), 0);
  EXPECT_FALSE(prefs_.HasKey("SelectedLanguage"));
  EXPECT_FALSE(prefs_.HasKey("LanguageSelected"));
  // The panel's own texts follow the new language.
  EXPECT_EQ(Named("SelectLanguage")->transform().Find("Content/Label")->gameObject().GetComponent<engine::Text>()->text,
            "AUSWÄHLEN");
}

TEST_F(LanguagesSelectionTest, ClicksOutsideTheListAreIgnored) {
  LanguagesSelection& list = Build();
  list.OnLanguageClicked(4);
  // Comparing the stamp shows that the bad clicks did not even start a request, which the selected
  // locale alone could not tell.
  const int stamp = list.applyStamp();
  // The list's size is the first index past the end, the likeliest one to slip through a range
  // check.
  for (int index : {-1, static_cast<int>(list.languages.size()), 1000}) list.OnLanguageClicked(index);
  Step();
  EXPECT_EQ(list.activeIndex, 4);
  EXPECT_EQ(list.applyStamp(), stamp);
  EXPECT_EQ(Selected(), "it");
}

TEST_F(LanguagesSelectionTest, OfTwoClicksBeforeTheLocalesAreReadyOnlyTheSecondIsApplied) {
  LanguagesSelection& list = Build();
  // With the service reset, a click cannot be applied yet and its request has to wait. The second
  // click makes the first request outdated, so once the service is ready German is dropped and
  // French is applied.
  engine::Localization::Reset();  // as if the service were still loading
  ListenAgain();
  list.OnLanguageClicked(1);
  list.OnLanguageClicked(3);
  Step(5);
  // While the service is not ready, waiting must neither switch a locale nor treat index 1 or 3 as
  // invalid and warn.
  EXPECT_TRUE(changes_.empty());
  EXPECT_EQ(Warnings("Invalid locale index"), 0);
  engine::Localization::Initialize();
  Step(2);
  EXPECT_EQ(Selected(), "fr");
  // Ending on French is not enough: a brief switch to German on the way would show up in this
  // list.
  EXPECT_EQ(std::count(changes_.begin(), changes_.end(), "de"), 0);
  EXPECT_EQ(list.activeIndex, 3);
}

TEST_F(LanguagesSelectionTest, AnItemWithALocaleThatIsNotListedWarnsAndKeepsTheLanguage) {
  LanguagesSelection& list = Build();
  list.OnLanguageClicked(2);
  // Item 5 itself is in range, so the click is accepted; it is the locale index 99 behind it that
  // fails, and the Spanish of the earlier click stays.
  list.languages[5].localeIndex = 99;
  list.OnLanguageClicked(5);
  Step();
  EXPECT_EQ(Warnings("[LanguageSelectionPanel] Invalid locale index: 99"), 1);
  EXPECT_EQ(Selected(), "es");
}

TEST_F(LanguagesSelectionTest, ConfirmingInTheStartUpSceneSavesHidesAndMovesOn) {
  LanguagesSelection& list = Build();
  list.OnLanguageClicked(7);
  Named("SelectLanguage")->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(prefs_.GetString("SelectedLanguage"), "Polski");
  EXPECT_EQ(prefs_.GetInt("SelectedLocaleIndex", -1), 7);
  EXPECT_EQ(prefs_.GetInt("LanguageSelected", -1), 1);
  // Saving and hiding are done within the press, and the panel can still be read here. The next
  // step replaces the scene, after which list must not be used.
  EXPECT_FALSE(list.gameObject()->activeSelf());
  Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "AdsInitialization");
  EXPECT_EQ(Selected(), "pl");
}

TEST_F(LanguagesSelectionTest, ConfirmingInTheMenuSavesAndHidesWithoutLeavingTheScene) {
  LanguagesSelection& list = Build(LanguagePanelUse::Menu);
  const std::string sceneName = "LanguageTest";
  list.OnLanguageClicked(6);
  Named("SelectLanguage")->GetComponent<engine::Button>()->Press();
  // Three steps leave time for a scene change that was asked for by mistake to take effect.
  Step(3);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), sceneName);
  EXPECT_FALSE(Shown("LanguagePanel"));
  EXPECT_EQ(prefs_.GetString("SelectedLanguage"), "Türkçe");
  EXPECT_EQ(prefs_.GetInt("SelectedLocaleIndex", -1), 6);
  EXPECT_EQ(prefs_.GetInt("LanguageSelected", -1), 1);
  EXPECT_EQ(Selected(), "tr");
}

TEST_F(LanguagesSelectionTest, AConfirmationWithoutAHighlightedLanguageDoesNothing) {
  LanguagesSelection& list = Build(LanguagePanelUse::Menu);
  // The ten items have indices 0 to 9, so -1 and 10 are the nearest values outside. SetActive then
  // clears the highlight and the label, and both confirmations must save nothing, keep the panel
  // open and stay in the scene.
  for (int index : {-1, 10}) {
    list.SetActive(index);
    EXPECT_EQ(Shows(list.selectedLanguageText.get()), "");
    EXPECT_EQ(GlowCount(list), 0);
    list.OnSelectClickedMainMenu();
    list.OnSelectClicked();
    Step();
    EXPECT_TRUE(list.gameObject()->activeSelf());
    EXPECT_FALSE(prefs_.HasKey("SelectedLocaleIndex"));
    EXPECT_FALSE(prefs_.HasKey("LanguageSelected"));
    EXPECT_NE(engine::SceneManager::GetActiveScene().name(), "AdsInitialization");
  }
}

TEST_F(LanguagesSelectionTest, AButtonWithoutAThirdChildHasNoGlowAndAMissingButtonIsSkipped) {
  // Created inactive, because the glow objects are looked up when the list starts and its items
  // have to be there by then.
  auto& list = *scene().CreateObject("List", nullptr, false).AddComponent<LanguagesSelection>();
  // With just two children there is no child at index 2, the place where the glow is expected.
  engine::GameObject& bare = scene().CreateObject("Bare");
  scene().CreateObject("One", &bare.transform());
  scene().CreateObject("Two", &bare.transform());
  list.languages.push_back({.languageName = "English", .localeIndex = 0, .languageObject = &bare, .glowChild = {}});
  list.languages.push_back({.languageName = "Deutsch", .localeIndex = 1, .languageObject = {}, .glowChild = {}});
  list.gameObject()->SetActive(true);
  Step();
  EXPECT_FALSE(list.languages[0].glowChild);
  EXPECT_FALSE(list.languages[1].glowChild);
  // The item has no button object, but a click reported for it still applies its locale.
  list.OnLanguageClicked(1);
  EXPECT_EQ(Selected(), "de");
}

}  // namespace
