// The country picker: the highlight it comes back with, the one glow that shows, and what a confirmation
// saves and hands over to; first on a hand-made panel of five countries, then as the game builds it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/FlagArt.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "profile/CountrySelectionPanel.hpp"
#include "profile/ProfileMenuFixture.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/profile/ProfilePages.hpp"

using engine::GameObject;
using engine::Prefs;
using game::CountrySelectionPanel;

namespace {

// Holds a panel built by hand with an engine and a preferences store that are new for each
// SetUp(). A test calls Build(), then may change saved values or panel fields, then calls Show(),
// which activates the panel for the first time. That order matters because the panel restores its
// highlight and looks for its glows when it is shown, not when it is built.
class CountrySelectionTest : public uitest::UiFixture {
 protected:
  static constexpr int kCountries = 5;

  void SetUp() override {
    UiFixture::SetUp();
    // The assignment destroys the store of an earlier SetUp(). By then TearDown() has already
    // unbound it, so Prefs does not point at a dead store in between.
    store_ = std::make_unique<engine::PrefsStore>();
    Prefs::Bind(store_.get());
  }
  void TearDown() override {
    // The engine goes down while the store is still bound, so an object that reads or writes Prefs
    // as it is torn down still finds one. Only then is the pointer to store_ dropped.
    engine_->Shutdown();
    Prefs::Bind(nullptr);
    UiFixture::TearDown();
  }

  // Five country buttons with an image, a flag and a label; the glow is the third child except on the last,
  // which has none.
  void Build() {
    GameObject& root = *MakeCanvas().gameObject();
    panelObject_ = &MakeRect("CountryPanel", root, {0.5f, 0.5f}, {1000, 600});
    // The object is off before the component is added, so filling the list below is finished by
    // the time Show() turns it on.
    panelObject_->SetActive(false);
    languagePanel_ = &MakeRect("LanguagePanel", root, {0.5f, 0.5f}, {1000, 600});
    languagePanel_->SetActive(false);
    panel_ = panelObject_->AddComponent<CountrySelectionPanel>();
    panel_->CountryPanel = panelObject_;
    panel_->LanguagePanel = languagePanel_;
    panel_->onConfirmed = [this] { ++confirmed_; };
    for (int i = 0; i < kCountries; ++i) {
      engine::Button& button = MakeButton("Country" + std::to_string(i), *panelObject_, {0.5f, 0.5f}, {150, 100});
      GameObject& object = *button.gameObject();
      object.GetComponent<engine::Image>()->raycastTarget = false;  // the panel turns it on
      MakeRect("Flag", object, {0.5f, 0.5f}, {80, 50}).AddComponent<engine::Image>();
      MakeRect("Name", object, {0.5f, 0.5f}, {80, 30}).AddComponent<engine::Text>();
      if (i < kCountries - 1) MakeRect("Glow", object, {0.5f, 0.5f}, {150, 100}).AddComponent<engine::Image>();
      // The middle field, glowChild, is left empty on purpose: the panel has to find the glow
      // among the button's children itself. The name "Country 3" for item 3 is what a confirmation
      // later saves.
      panel_->countries.push_back({&object, {}, "Country " + std::to_string(i)});
    }
  }
  // Activates the panel and runs one frame, so the checks see it after its start-up.
  void Show() {
    panelObject_->SetActive(true);
    Step();
  }
  // Which items show their glow; -1 when none does.
  std::vector<int> Glowing() const {
    // Stays empty when nothing glows. Items without a glow child are passed over, and activeSelf()
    // asks only for the glow's own switch, so a glow still counts while the whole panel is hidden.
    std::vector<int> out;
    for (std::size_t i = 0; i < panel_->countries.size(); ++i)
      if (GameObject* glow = panel_->countries[i].glowChild.get(); glow && glow->activeSelf())
        out.push_back(static_cast<int>(i));
    return out;
  }

  std::unique_ptr<engine::PrefsStore> store_;
  engine::PrefsStore& prefs() { return *store_; }
  GameObject* panelObject_ = nullptr;
  GameObject* languagePanel_ = nullptr;
  CountrySelectionPanel* panel_ = nullptr;
  // Counts calls of onConfirmed. SetUp() does not reset it; it starts at 0 because gtest makes a
  // new fixture object for each test.
  int confirmed_ = 0;
};

TEST_F(CountrySelectionTest, CreatedThePanelFindsEachGlowHidesItAndLetsOnlyTheButtonsCatchTaps) {
  Build();
  Show();
  for (int i = 0; i < kCountries; ++i) {
    const game::CountryItem& item = panel_->countries[static_cast<std::size_t>(i)];
    // Build() switched this off, so finding it on proves that the panel did it.
    EXPECT_TRUE(item.countryObject->GetComponent<engine::Image>()->raycastTarget) << i;
    if (i == kCountries - 1) {
      EXPECT_FALSE(item.glowChild) << "two children: no glow";
      continue;
    }
    ASSERT_TRUE(item.glowChild) << i;
    EXPECT_EQ(item.glowChild->name, "Glow");
    // The glow is as large as its button and is a child of it, so a glow that caught taps could
    // take them away from the button beneath.
    EXPECT_FALSE(item.glowChild->GetComponent<engine::Image>()->raycastTarget) << i;
  }
}

// Valid indices run from 0 to 4. The row with 5 is the first one too large and -3 lies below the
// range; both end at 0. The value stored as a string is not read as a number, so "2" gives 0 and
// not 2.
TEST_F(CountrySelectionTest, TheSavedIndexComesBackHighlightedAndOneOutsideTheListFallsBackToTheFirst) {
  struct Case {
    const char* what;
    std::optional<int> savedInt;
    std::optional<std::string> savedString;
    int highlighted;
  };
  const std::vector<Case> cases{
      {"nothing saved", std::nullopt, std::nullopt, 0},
      {"saved 2", 2, std::nullopt, 2},
      {"saved 0", 0, std::nullopt, 0},
      {"saved 3", 3, std::nullopt, 3},
      {"saved 7 of five", 7, std::nullopt, 0},
      {"saved 5 of five", 5, std::nullopt, 0},
      {"saved -3", -3, std::nullopt, 0},
      {"saved as a string", std::nullopt, "2", 0},
  };
  for (const Case& c : cases) {
    // The index is restored at start-up, so each row needs its own engine, store and panel. The
    // first pass tears down the set gtest has just prepared, and gtest's final TearDown() matches
    // the last SetUp() made here.
    TearDown();
    SetUp();
    if (c.savedInt) prefs().SetInt("SelectedCountryIndex", *c.savedInt);
    if (c.savedString) prefs().SetString("SelectedCountryIndex", *c.savedString);
    Build();
    Show();
    EXPECT_EQ(panel_->activeIndex, c.highlighted) << c.what;
    // The braces make a list with one element, {2} for index 2. Round brackets would make a list
    // of two zeros instead.
    EXPECT_EQ(Glowing(), std::vector<int>{c.highlighted}) << c.what;
  }
}

TEST_F(CountrySelectionTest, OnlyTheHighlightedItemGlows) {
  Build();
  Show();
  struct Case {
    int clicked;
    std::vector<int> glowing;
  };
  // Item 4 has no glow: highlighting it shows none, as does an index outside the list.
  for (const Case& c : {Case{3, {3}}, Case{1, {1}}, Case{4, {}}, Case{-1, {}}, Case{9, {}}, Case{0, {0}}}) {
    // A click keeps the index as given, even -1 or 9, unlike the restored index, which falls back
    // to 0. The range is checked on confirming instead.
    panel_->OnCountryClicked(c.clicked);
    EXPECT_EQ(panel_->activeIndex, c.clicked);
    EXPECT_EQ(Glowing(), c.glowing) << c.clicked;
  }
  // This is the panel's own method that takes an index, not the on/off switch of a game object. It
  // moves the highlight just as a click does.
  panel_->SetActive(2);
  EXPECT_EQ(panel_->activeIndex, 2);
  EXPECT_EQ(Glowing(), std::vector<int>{2});
}

TEST_F(CountrySelectionTest, ConfirmingSavesIndexAndNameAndHandsOverToTheLanguagePanel) {
  Build();
  Show();
  panel_->OnCountryClicked(3);
  panel_->OnSelectClicked();
  EXPECT_EQ(prefs().GetInt("SelectedCountryIndex"), 3);
  EXPECT_EQ(prefs().GetString("SelectedCountry"), "Country 3");
  EXPECT_FALSE(panelObject_->activeSelf());
  EXPECT_TRUE(languagePanel_->activeSelf());
  EXPECT_EQ(confirmed_, 1);
}

TEST_F(CountrySelectionTest, ConfirmingWithoutAValidHighlightDoesNothing) {
  Build();
  Show();
  // kCountries is 5, one past the last index, so it tests the upper edge. That both keys stay
  // absent also shows that the highlight on item 0 set at start-up is not saved by itself.
  for (int index : {-1, kCountries, 12}) {
    panel_->OnCountryClicked(index);
    panel_->OnSelectClicked();
    EXPECT_FALSE(prefs().HasKey("SelectedCountryIndex")) << index;
    EXPECT_FALSE(prefs().HasKey("SelectedCountry")) << index;
    EXPECT_TRUE(panelObject_->activeSelf()) << index;
    EXPECT_FALSE(languagePanel_->activeSelf()) << index;
  }
  // Checked once after the loop, so a single callback from any of the three indices would fail it.
  EXPECT_EQ(confirmed_, 0);
}

TEST_F(CountrySelectionTest, WithoutALanguagePanelAConfirmationOnlyClosesThePicker) {
  Build();
  // Cleared between Build() and Show(), so the panel never runs with a language panel. The object
  // itself still exists and must stay hidden.
  panel_->LanguagePanel = nullptr;
  Show();
  panel_->OnCountryClicked(1);
  panel_->OnSelectClicked();
  EXPECT_EQ(prefs().GetInt("SelectedCountryIndex"), 1);
  EXPECT_FALSE(panelObject_->activeSelf());
  EXPECT_FALSE(languagePanel_->activeSelf());
}

// ---------------------------------------------------------------- as the game builds it

TEST_F(CountrySelectionTest, TheBuiltPickerHighlightsATappedCountryAndSavesItsNameForTheFlags) {
  game::kit::EnsureEventSystem(scene());
  GameObject& root = *game::kit::MakeCanvas(scene(), "Canvas", 0).gameObject();
  GameObject& language = scene().CreateObject("languageSelection", &root.transform(), false);
  GameObject& picker = game::BuildCountryPanel(root, &language);
  EXPECT_FALSE(picker.activeSelf()) << "shown by whoever places it";
  picker.SetActive(true);
  Step();
  auto* chooser = picker.GetComponent<CountrySelectionPanel>();
  ASSERT_NE(chooser, nullptr);
  const auto& countries = game::Countries();
  ASSERT_EQ(chooser->countries.size(), countries.size());
  // The names are compared position by position because the saved index is a position in this
  // list: both lists need the same order for it to mean the same country.
  for (std::size_t i = 0; i < countries.size(); ++i) {
    ASSERT_TRUE(chooser->countries[i].glowChild) << countries[i].name << ": every button has its glow";
    EXPECT_EQ(chooser->countries[i].countryName, countries[i].name);
  }
  EXPECT_EQ(chooser->activeIndex, 0);

  ASSERT_TRUE(engine::Ui::PressByName("Country_Brazil"));
  Step();
  // The position of Brazil in Countries(). The assertion after it stops the test at once if the
  // list is reordered, before the index checks fail in a less obvious way. Reordering would also
  // change which country an index saved earlier highlights.
  const int brazil = 6;
  ASSERT_EQ(countries[brazil].name, "Brazil");
  EXPECT_EQ(chooser->activeIndex, brazil);
  EXPECT_TRUE(chooser->countries[brazil].glowChild->activeSelf());
  EXPECT_FALSE(chooser->countries[0].glowChild->activeSelf());
  ASSERT_TRUE(engine::Ui::PressByName("Select"));
  Step();
  EXPECT_EQ(prefs().GetInt("SelectedCountryIndex"), brazil);
  EXPECT_EQ(prefs().GetString("SelectedCountry"), "Brazil");
  EXPECT_FALSE(picker.activeSelf());
  EXPECT_TRUE(language.activeSelf());
}

}  // namespace

// ---------------------------------------------------------------- in the menu scene

namespace {

class CountryMenuTest : public profiletest::ProfileMenuFixture {
 protected:
  // Looks the flag up anew on each call because LoadMenu() builds the scene again. The reference
  // points into an Image of the current scene, so use it before the next load.
  const engine::Sprite& CardFlag() {
    return GameObject::FindIncludingInactive("CountryOpen")
        ->transform()
        .Find("Flag")
        ->gameObject()
        .GetComponent<engine::Image>()
        ->sprite;
  }
};

TEST_F(CountryMenuTest, TheCardsFlagOpensThePickerAndShowsAConfirmedCountryAtOnce) {
  prefs().SetInt("entername", 1);
  LoadMenu();
  EXPECT_EQ(CardFlag(), game::FlagArt::Get(game::Flag::unknown)) << "no country chosen yet";
  // Find() passes over inactive objects, so a null result means that the picker is hidden or not
  // there at all.
  EXPECT_EQ(GameObject::Find("countrySelection"), nullptr);

  Press("CountryOpen");
  ASSERT_NE(GameObject::Find("countrySelection"), nullptr);
  Press("Country_Poland");
  // Tapping Poland only moved the highlight. Saving belongs to Select, so leaving through Close
  // must not write the key.
  Press("Close");
  EXPECT_EQ(GameObject::Find("countrySelection"), nullptr);
  EXPECT_FALSE(prefs().HasKey("SelectedCountry")) << "closing chooses nothing";

  Press("CountryOpen");
  Press("Country_Italy");
  Press("Select");
  EXPECT_EQ(GameObject::Find("countrySelection"), nullptr);
  EXPECT_EQ(prefs().GetString("SelectedCountry"), "Italy");
  EXPECT_EQ(CardFlag(), game::FlagArt::Get(game::Flag::italy)) << "the card shows it without a page change";

  // Loads the menu a second time with the same preferences, so the flag can only come from the
  // saved country and not from the card changed above.
  LoadMenu();
  EXPECT_EQ(CardFlag(), game::FlagArt::Get(game::Flag::italy)) << "and on every later start";
}

}  // namespace
