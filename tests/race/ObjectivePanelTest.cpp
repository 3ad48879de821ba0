/*
 * Checks the panel that types out the objective letter by letter, with a looping sound, and then
 * shows its OK button. Typing takes about 5 s whatever the length, so the time per character is 5
 * divided by the character count: 0.1 s for 50, 0.2 s for 25. One more such wait follows before OK
 * appears. The main fixture writes its own small locale files to control those lengths, and opens
 * and closes the panel by switching its object on and off. The last fixture uses the shipped texts
 * and measures whether they fit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Time.hpp"
#include "platform/engine/audio/AudioSystem.hpp"
#include "platform/services/remoteconfig/RemoteConfig.hpp"
#include "race/ObjectivePanel.hpp"
#include "platform/services/localization/LocaleFolderFixture.hpp"

using namespace game;
using engine::GameObject;

namespace {

// 50 characters in English; 25 in German, some of them two bytes long; nothing in French.
const std::string kEnglish = "Reach the finish line first and grab every coin!!!";
// Both ü take two bytes, so this is 27 bytes but 25 characters; a panel counting bytes would get
// the pace wrong.
const std::string kGerman = "Fahr über die Ziellinie ü";

class ObjectivePanelTest : public testsupport::LocaleFolderFixture {
 protected:
  void SetUp() override {
    LocaleFolderFixture::SetUp();
    // The times in the tests rest on these two lengths, so a changed text stops the set-up. size()
    // is enough for the English one, where each character is one byte.
    ASSERT_EQ(kEnglish.size(), 50u);
    ASSERT_EQ(ObjectivePanel::CharacterCount(kGerman), 25);
    // The files must be in place before Initialize reads them.
    Write("en.json", R"({"table": "UI", "entries": {"objective_level1": ")" + kEnglish + R"("}})");
    Write("de.json", R"({"table": "UI", "entries": {"objective_level1": ")" + kGerman + R"("}})");
    Write("fr.json", R"({"table": "UI", "entries": {"objective_level1": ""}})");
    engine::Localization::Initialize();
    audio_ = std::make_unique<engine::AudioSystem>(engine::AudioBackend::Headless);
    engine::RemoteConfig::Clear();

    engine::Scene& s = scene();
    // Created hidden, so the panel does not open until its fields are wired and a test calls Open.
    GameObject& panelObject = s.CreateObject("ObjPanel", nullptr, false);
    typing_ = panelObject.AddComponent<engine::AudioSource>();
    typing_->clip = engine::AudioClip::Create("typing_loop", std::vector<float>(1200, 0.1f), 1, 1000);
    // Any typing sound heard is then started by the panel, not by the source itself.
    typing_->playOnAwake = false;
    text_ = s.CreateObject("ObjectiveText", &panelObject.transform()).AddComponent<engine::Text>();
    ok_ = &s.CreateObject("OkObj", &panelObject.transform(), false);
    ad_ = &s.CreateObject("adtext", &panelObject.transform(), false);
    panel_ = panelObject.AddComponent<ObjectivePanel>();
    panel_->displayText = text_;
    panel_->okBtn = ok_;
    panel_->adtext = ad_;
  }
  void TearDown() override {
    engine_->Shutdown();
    audio_.reset();
    engine::RemoteConfig::Clear();
    // Opening the panel freezes the game, so time is set running again for the next test.
    engine::Time::timeScale = 1;
    LocaleFolderFixture::TearDown();
  }

  // Switching the object on is all it takes to open the panel; no method of it is called.
  void Open() { panel_->gameObject()->SetActive(true); }
  void Close() { panel_->gameObject()->SetActive(false); }
  // Counts characters, not bytes, so German text is measured correctly.
  int Shown() const { return ObjectivePanel::CharacterCount(text_->text); }
  bool OkShown() const { return ok_->activeSelf(); }

  std::unique_ptr<engine::AudioSystem> audio_;
  ObjectivePanel* panel_ = nullptr;
  engine::AudioSource* typing_ = nullptr;
  engine::Text* text_ = nullptr;
  GameObject* ok_ = nullptr;
  GameObject* ad_ = nullptr;
};

TEST_F(ObjectivePanelTest, FiftyCharactersTypeOneEveryTenthOfASecondAndOkFollowsAfterFivePointOneSeconds) {
  Open();
  EXPECT_EQ(panel_->textToWrite, kEnglish);
  EXPECT_FLOAT_EQ(panel_->timePerCharacter, 0.1f);
  EXPECT_EQ(Shown(), 0);
  EXPECT_TRUE(typing_->isPlaying());
  EXPECT_TRUE(typing_->loop);

  // Ends half a step after the 20th character, so a frame more or less does not change the result.
  // The other waits ending in .05 work the same way.
  RunSeconds(2.05);
  EXPECT_EQ(Shown(), 20);
  EXPECT_EQ(text_->text, kEnglish.substr(0, 20));
  RunSeconds(3.0);  // 5.05 s: all 50 shown, the last wait still running
  EXPECT_EQ(text_->text, kEnglish);
  EXPECT_FALSE(OkShown());
  EXPECT_TRUE(typing_->isPlaying());
  RunSeconds(0.1);  // 5.15 s
  EXPECT_TRUE(OkShown());
  EXPECT_FALSE(typing_->isPlaying());
  EXPECT_FALSE(typing_->loop);
  // A single loop event shows that the sound was started once and not again for each character.
  EXPECT_EQ(audio_->EventsOf("typing_loop", engine::AudioEventKind::Loop).size(), 1u);
}

TEST_F(ObjectivePanelTest, AnEmptyObjectiveShowsOkAtOnceInSilence) {
  ASSERT_TRUE(engine::Localization::SetSelectedLocale("fr"));
  Open();
  // No frame has run since Open: with no characters there is nothing to time, so OK must be there
  // already. The three frames below check that it stays.
  EXPECT_TRUE(OkShown());
  EXPECT_EQ(text_->text, "");
  EXPECT_FALSE(typing_->isPlaying());
  Step(3);
  EXPECT_TRUE(OkShown());
}

TEST_F(ObjectivePanelTest, ALanguageChangeWhileOpenTypesTheNewTextFromTheStartAtItsOwnPace) {
  Open();
  RunSeconds(1.05);
  ASSERT_EQ(Shown(), 10);
  ASSERT_TRUE(engine::Localization::SetSelectedLocale("de"));
  EXPECT_EQ(panel_->textToWrite, kGerman);
  EXPECT_FLOAT_EQ(panel_->timePerCharacter, 0.2f);
  EXPECT_EQ(Shown(), 0);
  // One routine types: at the German pace, not the English one on top of it.
  RunSeconds(1.05);
  // 1.05 s at 0.2 s each gives 5 characters. The old English routine still running beside it would
  // have added more.
  EXPECT_EQ(Shown(), 5);
  EXPECT_EQ(text_->text, ObjectivePanel::FirstCharacters(kGerman, 5));
  RunSeconds(4.0);  // 5.05 s after the change: all 25 shown, waiting the last step
  EXPECT_EQ(text_->text, kGerman);
  EXPECT_FALSE(OkShown());
  RunSeconds(0.2);
  EXPECT_TRUE(OkShown());
  EXPECT_FALSE(typing_->isPlaying());
}

TEST_F(ObjectivePanelTest, ALanguageChangeAfterTypingRetypesTheText) {
  Open();
  RunSeconds(5.2);
  // The typing is over and OK is showing, so no routine is left running and the language change
  // has to start a new one.
  ASSERT_TRUE(OkShown());
  ASSERT_TRUE(engine::Localization::SetSelectedLocale("de"));
  EXPECT_EQ(Shown(), 0);
  EXPECT_TRUE(typing_->isPlaying());
  RunSeconds(5.3);
  EXPECT_EQ(text_->text, kGerman);
}

TEST_F(ObjectivePanelTest, TheGameStaysFrozenWhileTheObjectiveIsTyped) {
  Open();
  EXPECT_EQ(engine::Time::timeScale, 0);
  // Game time is read after opening; it must not move during the 5.2 s, though the typing
  // finishes.
  const float scaledBefore = engine::Time::time;
  RunSeconds(5.2);
  EXPECT_TRUE(OkShown());  // the typing runs on real time
  EXPECT_EQ(engine::Time::timeScale, 0);
  EXPECT_FLOAT_EQ(engine::Time::time, scaledBefore);
}

TEST_F(ObjectivePanelTest, ClosingStopsTheSoundAndNoLongerFollowsTheLanguage) {
  Open();
  RunSeconds(1.05);
  Close();
  EXPECT_FALSE(typing_->isPlaying());
  std::string left = text_->text;
  ASSERT_TRUE(engine::Localization::SetSelectedLocale("de"));
  // Long enough for either text to be typed in full, so a routine left running or a language
  // change still followed would alter the text or show OK.
  RunSeconds(6);
  EXPECT_EQ(text_->text, left);
  EXPECT_FALSE(OkShown());
}

TEST_F(ObjectivePanelTest, TheAdNoteFollowsTheRemoteSwitchOnEachOpening) {
  engine::RemoteConfig::Activate({{ObjectivePanel::adSwitch, "true"}});
  Open();
  EXPECT_TRUE(ad_->activeSelf());
  Close();
  // The switch is changed while the panel is closed; the new value must be read at the next
  // opening, not remembered from the first.
  engine::RemoteConfig::Activate({{ObjectivePanel::adSwitch, "false"}});
  Open();
  EXPECT_FALSE(ad_->activeSelf());
}

TEST(ObjectivePanelCharacters, CountsAndCutsWholeCharactersOfUtf8) {
  struct Case {
    std::string text;
    int count;
    // How many characters to keep: 0 gives an empty string, and more than the text has gives all
    // of it.
    int cut;
    std::string first;
  };
  // The texts mix characters of one to four bytes: ü and the Cyrillic letters take two, € three,
  // the emoji four. Cutting "über" after one byte would leave half a letter.
  const std::vector<Case> cases = {
      {"", 0, 3, ""},
      {"abc", 3, 0, ""},
      {"abc", 3, 2, "ab"},
      {"abc", 3, 9, "abc"},
      {"über", 4, 1, "ü"},
      {"Доберись", 8, 3, "Доб"},
      {"a€b", 3, 2, "a€"},
      {"x😀y", 3, 2, "x😀"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ObjectivePanel::CharacterCount(c.text), c.count);
    EXPECT_EQ(ObjectivePanel::FirstCharacters(c.text, c.cut), c.first);
  }
}

}  // namespace

namespace {

// Every shipped language has the objective, and it fits the panel's text box at its fixed size.
class ObjectivePanelShippedText : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Clears any locales loaded by earlier tests, so that Initialize starts afresh with the
    // shipped ones.
    engine::Localization::Reset();
    engine::Localization::Initialize();
  }
  void TearDown() override {
    engine::Localization::Reset();
    EngineFixture::TearDown();
  }
};

TEST_F(ObjectivePanelShippedText, EveryLocaleHasAnObjectiveThatFitsThePanel) {
  const auto& locales = engine::Localization::AvailableLocales();
  ASSERT_EQ(locales.size(), 10u);
  // Read before the loop changes the locale, to compare the other languages against.
  const std::string english = engine::Localization::GetString("UI", "objective_level1");
  for (int i = 0; i < static_cast<int>(locales.size()); ++i) {
    SCOPED_TRACE(locales[static_cast<std::size_t>(i)].code);
    // Selecting the locale that is already active may return false, so being at index i is
    // accepted too.
    ASSERT_TRUE(engine::Localization::SetSelectedLocale(i) || engine::Localization::SelectedLocaleIndex() == i);
    ASSERT_TRUE(engine::Localization::HasString("UI", "objective_level1"));
    engine::Text text(engine::Localization::GetString("UI", "objective_level1"));
    EXPECT_GT(ObjectivePanel::CharacterCount(text.text), 40);
    // Index 0 is skipped because it is the English text itself.
    if (i > 0) {
      EXPECT_NE(text.text, english) << "left in English";
    }
    // As the panel builder sets it: Noto Sans 40 with the body's line spacing in an 820 x 260 box.
    text.font = engine::FontFace::Body;
    text.fontSize = 40;
    text.lineSpacing = 1.1f;
    // Measures the text wrapped at the box's width of 820. The limits below allow one unit over
    // the box for rounding.
    const engine::Vector2 need = text.PreferredSize(820);
    EXPECT_LE(need.x, 821.0f);
    EXPECT_LE(need.y, 261.0f) << text.text;
  }
}

}  // namespace
