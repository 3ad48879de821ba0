// Every page of the menu and the race, in every shipped language: each text fits its box at the size its best
// fit picks (wrapped text breaks only between words), and every letter is drawn by the bundled fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/FontLibrary.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/localization/Localization.hpp"
#include "platform/services/localization/LocalizeStringEvent.hpp"
#include "scenes/kit/IconCaption.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/menu/MenuPages.hpp"
#include "support/RaceSceneFixture.hpp"

using engine::GameObject;
using engine::Localization;
using engine::Rect;

namespace {

// A text as the canvas lays it out: its box, and where it sits in the scene's tree (for messages).
struct Placed {
  const engine::Text* text;
  Rect box;
  std::string path;
};

void Collect(GameObject& object, Rect parentBox, const std::string& path, std::vector<Placed>& out) {
  auto* rt = object.GetComponent<engine::RectTransform>();
  const Rect box = rt ? rt->RectWithin(parentBox) : parentBox;
  const std::string here = path + "/" + object.name;
  if (const auto* text = object.GetComponent<engine::Text>()) out.push_back({text, box, here});
  for (auto& child : object.children()) Collect(*child, box, here, out);
}

// Every text under the scene's canvases, shown or not.
std::vector<Placed> CanvasTexts(engine::Scene& scene) {
  std::vector<Placed> out;
  scene.ForEachObject([&](GameObject& g) {
    if (g.parentObject() || !g.GetComponent<engine::Canvas>()) return;
    const Rect screen{0, 0, 1920, 1080};
    for (auto& child : g.children()) Collect(*child, screen, g.name, out);
  });
  return out;
}

std::string CodePoints(const std::vector<char32_t>& missing) {
  std::ostringstream out;
  for (char32_t cp : missing) out << " U+" << std::hex << static_cast<std::uint32_t>(cp);
  return out.str();
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text + " ") {
    if (c == ' ' || c == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// The checks for one text in one language; returns how many texts it looked at (0 or 1).
int ExpectFits(const Placed& placed, const std::string& locale) {
  const engine::Text& text = *placed.text;
  if (text.text.empty() || text.caretIndex >= 0) return 0;
  SCOPED_TRACE(locale + " " + placed.path + " \"" + text.text + "\"");
  engine::FontLibrary& fonts = engine::FontLibrary::Get();
  EXPECT_EQ(CodePoints(fonts.MissingGlyphs(text.font, text.text)), "");
  bool wraps = text.wrap;
  const float size = text.ResolvedFontSize(placed.box, &wraps);
  engine::TextStyle style = text.Style(size);
  style.wrap = wraps;
  const engine::Vector2 laid = fonts.MeasureText(style, text.text, wraps ? placed.box.width : 0);
  EXPECT_LE(laid.x, placed.box.width + 0.5f) << "at size " << size << " in " << placed.box.width << " wide";
  EXPECT_LE(laid.y, placed.box.height + 0.5f) << "at size " << size << " in " << placed.box.height << " high";
  if (wraps) {
    engine::TextStyle line = style;
    line.wrap = false;
    for (const std::string& word : Words(text.text))
      EXPECT_LE(fonts.MeasureText(line, word).x, placed.box.width + 0.5f) << "\"" << word << "\" breaks";
  }
  return 1;
}

// A text that code writes at run time from the tables, checked in its label in every language.
struct RunTimeText {
  const char* label;  // the label's object, or a button whose caption it is
  const char* key;
  std::vector<std::string> arguments;
};

engine::Text* LabelOf(const char* name) {
  GameObject* object = GameObject::FindIncludingInactive(name);
  if (!object) return nullptr;
  if (auto* text = object->GetComponent<engine::Text>()) return text;
  std::vector<engine::Text*> texts;
  object->GetComponentsInChildren(texts, true);
  return texts.empty() ? nullptr : texts.front();
}

class LocalizedPagesFitTest : public testsupport::RaceSceneFixture {
 protected:
  void TearDown() override {
    Localization::SetSelectedLocale("en");
    RaceSceneFixture::TearDown();
  }

  // For every shipped language: every canvas text and every run-time text of `runTime` fits and is drawn.
  void ExpectEveryLanguageFits(const std::vector<RunTimeText>& runTime, int atLeast = 40) {
    ASSERT_TRUE(Localization::IsInitialized());
    const auto& locales = Localization::AvailableLocales();
    ASSERT_EQ(locales.size(), 10u);
    for (const engine::Locale& locale : locales) {
      ASSERT_TRUE(Localization::SetSelectedLocale(locale.code) || Localization::SelectedLocale()->code == locale.code);
      Step();  // shown labels take the new texts, shown icon buttons lay their caption out again
      // Hidden ones do both when they are shown.
      scene().ForEachObject([](GameObject& g) {
        if (g.activeInHierarchy()) return;
        if (auto* follower = g.GetComponent<engine::LocalizeStringEvent>(); follower && follower->onUpdateString)
          follower->onUpdateString(follower->stringReference.GetLocalizedString());
      });
      scene().ForEachObject([](GameObject& g) {
        if (auto* group = g.GetComponent<game::kit::IconCaption>()) group->Layout();
      });
      int checked = 0;
      for (const Placed& placed : CanvasTexts(scene())) checked += ExpectFits(placed, locale.code);
      EXPECT_GT(checked, atLeast) << locale.code;
      ExpectRunTimeTextsFit(runTime, locale.code);
    }
  }

  void ExpectRunTimeTextsFit(const std::vector<RunTimeText>& runTime, const std::string& locale) {
    for (const RunTimeText& entry : runTime) {
      engine::Text* label = LabelOf(entry.label);
      ASSERT_NE(label, nullptr) << entry.label;
      ASSERT_TRUE(Localization::HasString("UI", entry.key)) << entry.key;
      const std::string before = label->text;
      label->text = Localization::GetStringWithArguments("UI", entry.key, entry.arguments);
      for (const Placed& placed : CanvasTexts(scene()))
        if (placed.text == label) ExpectFits(placed, locale);
      label->text = before;
    }
  }
};

TEST_F(LocalizedPagesFitTest, EveryMenuPageFitsInEveryLanguage) {
  engine_->LoadSceneNow("MainMenu");
  Step();
  // The start-up's welcome gift is a menu page built elsewhere: it joins the menu's canvas here.
  GameObject* canvas = GameObject::FindIncludingInactive("MenuCanvas");
  ASSERT_NE(canvas, nullptr);
  game::BuildWelcomeGiftPage(*canvas).SetActive(false);
  ExpectEveryLanguageFits({
      {"timeDues", "wait_for_reward", {"23:59:59"}},
      {"timeDues", "claim_now", {}},
      {"rewardText", "reward_coins", {"25000"}},
      {"timeText", "wait_for_reward", {"23:59:59"}},
      {"timeText", "collect_reward", {}},
      {"coinstext", "better_luck", {}},
      {"RaceInfo", "race_info", {"30", "6"}},
  });
}

TEST_F(LocalizedPagesFitTest, EveryStartUpPageFitsInEveryLanguage) {
  // The language scene's country and language panels, the splash's notice, acceptance and loading pages,
  // and the notification page.
  for (const char* name : {"LanguageStart", "Splash", "PushController"}) {
    SCOPED_TRACE(name);
    engine_->LoadSceneNow(name);
    Step();
    ExpectEveryLanguageFits({}, 5);
  }
}

TEST_F(LocalizedPagesFitTest, EveryRacePageFitsInEveryLanguage) {
  Enter(10, 6);
  ExpectEveryLanguageFits({
      {"completeHelpTxt", "hint_two_players", {}},
      {"completeHelpTxt", "hint_four_players", {}},
      {"completeHelpTxt", "hint_six_players", {}},
      {"ContinueBtnClick", "retry", {}},
      {"raceCountDownTxt", "countdown_go", {}},
  });
}

// Titles are set in League Spartan, which has no Cyrillic: Russian titles come from Noto Sans at the same bold
// weight, and the Latin letters of the other languages from League Spartan itself.
TEST(LocalizedGlyphs, TitleLettersOfEveryLanguageComeFromABoldFace) {
  engine::FontLibrary& fonts = engine::FontLibrary::Get();
  ASSERT_TRUE(fonts.Available(engine::FontFace::Title));
  const std::string spartan = fonts.GlyphSource(engine::FontFace::Title, U'A');
  struct Case {
    const char* language;
    std::u32string letters;
    bool latin;
  };
  const Case cases[] = {
      {"Turkish", U"ıİşŞğĞüÜöÖçÇ", true},
      {"Polish", U"ąĄłŁżŻźŹćĆęĘńŃśŚóÓ", true},
      {"Portuguese", U"ãÃçÇõÕáÁéÉêÊ", true},
      {"German", U"äÄöÖüÜß", true},
      {"Russian", U"абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", false},
  };
  for (const Case& c : cases)
    for (char32_t letter : c.letters) {
      SCOPED_TRACE(std::string(c.language) + " U+" + CodePoints({letter}));
      const std::string source = fonts.GlyphSource(engine::FontFace::Title, letter);
      ASSERT_FALSE(source.empty());
      if (c.latin)
        EXPECT_EQ(source, spartan);
      else
        EXPECT_NE(source.find("Bold"), std::string::npos) << source;
      EXPECT_FALSE(fonts.GlyphSource(engine::FontFace::Body, letter).empty());
    }
  // A letter no bundled font has is reported, once, and line breaks are not letters.
  EXPECT_EQ(fonts.MissingGlyphs(engine::FontFace::Title, "A\n\U000E0100\U000E0100"),
            std::vector<char32_t>{U'\U000E0100'});
  EXPECT_TRUE(fonts.MissingGlyphs(engine::FontFace::Title, "ПАУЗА ŞĞİ ĄŁŻ").empty());
}

}  // namespace
