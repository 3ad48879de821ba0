/*
 * Builds the language list as a card of buttons and wires it to a LanguagesSelection component,
 * which receives the taps and holds pointers to the widgets it updates. BuildLanguagePanel makes
 * the shared card, and BuildMenuLanguagePanel wraps it for the menu with a close button and a
 * keeper. AddLanguagePageTo runs later and finds the finished parts again by object name, so the
 * names given while building must match the paths it searches.
 */
#include "scenes/language/LanguagePages.hpp"

#include <string>

#include "language/LanguageSelectionInMain.hpp"
#include "language/LanguagesSelection.hpp"
#include "menu/AudioClipManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/FocusNavigator.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/localization/Localization.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/menu/MenuPages.hpp"

namespace game {
namespace {

using namespace kit;

constexpr int kColumns = 5;
constexpr engine::Vector2 kCardSize{1720, 860};
constexpr engine::Vector2 kButtonSize{300, 150};
constexpr float kGap = 30;
constexpr float kGridTop = -kHeaderHeight - 40;

// One language: the button face (taps), its name, a small code tag, and the glow as the third child.
engine::GameObject& LanguageButton(engine::GameObject& card, LanguagesSelection& list, const engine::Locale& locale,
                                   int index, int count) {
  // The division rounds up, and a short last row is centred by its own width. With 12 locales
  // there are 3 rows and the last holds 12 - 10 = 2 buttons: rowWidth is 630, so they stand at x =
  // -165 and 165. A full row is 1620 wide and starts at x = -660.
  const int rows = (count + kColumns - 1) / kColumns;
  const int row = index / kColumns;
  const int inRow = row == rows - 1 ? count - row * kColumns : kColumns;
  const int column = index % kColumns;
  const float rowWidth = static_cast<float>(inRow) * kButtonSize.x + static_cast<float>(inRow - 1) * kGap;
  const float x = -rowWidth * 0.5f + kButtonSize.x * 0.5f + static_cast<float>(column) * (kButtonSize.x + kGap);
  const float y = kGridTop - static_cast<float>(row) * (kButtonSize.y + kGap);
  // The handler keeps a Ref, not the plain reference, so a click after the list is gone does
  // nothing.
  engine::Ref<LanguagesSelection> target = &list;
  engine::Button& button = Button(card, "Language_" + locale.code, "", ButtonStyle::Secondary,
                                  Place::At({0.5f, 1}, kButtonSize, {x, y}), MenuSounds::Button, [target, index] {
                                    if (LanguagesSelection* l = target.get()) l->OnLanguageClicked(index);
                                  });
  engine::GameObject& object = *button.gameObject();
  // Child 0 is the button's content object. The code tag and then the glow are added to the button
  // itself, so their order decides the glow's child index.
  engine::GameObject& content = object.transform().GetChild(0)->gameObject();
  // The language's name in itself, as its speakers write it (not upper-cased, not translated), on one line
  // below the code tag.
  engine::Text& name = Label(content, "Label", locale.displayName, Place::Fill(16, 0, 16, 26),
                             TextLook{.font = engine::FontFace::Body, .size = 42, .shadow = true});
  name.wrap = false;
  Label(object, "Code", Upper(locale.code), Place::At({0, 1}, {120, 36}, {14, -6}),
        TextLook{.font = engine::FontFace::Body,
                 .size = 24,
                 .color = palette::kSoftText,
                 .align = engine::TextAnchor::UpperLeft});
  // The negative insets push the frame 12 units past each edge, and the clear fill leaves the face
  // visible with just the gold border around it.
  engine::Image& glow = ImageBox(object, "Glow", Place::Fill(-12, -12, -12, -12), engine::Color::clear(), 40);
  glow.borderWidth = 10;
  glow.borderColor = palette::kGold;
  return object;
}

}  // namespace

// The use decides three things: a modal or a plain full-size box, the card's height on the screen,
// and which method SELECT calls.
LanguagesSelection& BuildLanguagePanel(engine::GameObject& canvasRoot, LanguagePanelUse use) {
  const bool menu = use == LanguagePanelUse::Menu;
  engine::GameObject& panel =
      menu ? Modal(canvasRoot, "LanguagePanel") : Box(canvasRoot, "LanguagePanel", Place::Fill());
  auto& list = *panel.AddComponent<LanguagesSelection>();
  list.LanguagePanel = &panel;

  // At start-up the card sits 70 units lower, because that scene has its title along the top edge.
  engine::GameObject& card = Panel(panel, "LanguageCard", Place::Centre(kCardSize, {0, menu ? 0.0f : -70.0f}),
                                   PanelStyle{.title = "CHOOSE YOUR LANGUAGE", .titleKey = "language_title", .header = palette::kOrange});

  const auto& locales = engine::Localization::AvailableLocales();
  const int count = static_cast<int>(locales.size());
  for (int i = 0; i < count; ++i) {
    const engine::Locale& locale = locales[static_cast<std::size_t>(i)];
    engine::GameObject& button = LanguageButton(card, list, locale, i, count);
    // Entries are pushed in locale order, so position i in languages, localeIndex and the index
    // sent by the button's click all agree. Skipping or sorting entries here would break that
    // match.
    list.languages.push_back(
        {.languageName = locale.displayName, .localeIndex = i, .languageObject = &button, .glowChild = {}});
  }

  // Starts empty, like the line on the SELECT button; the list gets pointers to both so that each
  // can show the chosen name.
  list.selectedLanguageText =
      &Label(card, "SelectedLanguage", "", Place::At({0.5f, 0}, {900, 90}, {0, 240}),
             TextLook{.font = engine::FontFace::Body, .size = 64, .color = palette::kGold, .shadow = true});
  Localize(Body(card, "Hint", "", Place::At({0.5f, 0}, {1400, 50}, {0, 184}), 34), "language_hint");

  engine::Button& select = Button(
      card, "SelectLanguage", "", ButtonStyle::Primary, Place::At({0.5f, 0}, {520, 140}, {0, 30}), MenuSounds::Button,
      OnLive(list, menu ? &LanguagesSelection::OnSelectClickedMainMenu : &LanguagesSelection::OnSelectClicked));
  engine::GameObject& content = select.gameObject()->transform().GetChild(0)->gameObject();
  Localize(Label(content, "Label", "SELECT", Place::Fill(24, 46, 24, 4), TextLook{.size = 60, .shadow = true}),
           "language_select");
  list.selectedLanguageText1 =
      &Label(content, "Language", "", Place::Fill(24, 6, 24, 84),
             TextLook{.font = engine::FontFace::Body, .size = 32, .color = engine::Color{1, 1, 1, 0.85f}});
  return list;
}

// The keeper lives on its own object beside the panel, so hiding the panel does not switch the
// keeper off.
LanguageSelectionInMain& BuildMenuLanguagePanel(engine::GameObject& canvasRoot) {
  auto& keeper = *Box(canvasRoot, "LanguageSelectionInMain", Place::Fill()).AddComponent<LanguageSelectionInMain>();
  LanguagesSelection& list = BuildLanguagePanel(canvasRoot, LanguagePanelUse::Menu);
  engine::GameObject& panel = *list.gameObject();
  keeper.languageSelectionPanel = &panel;
  keeper.languageSelection = &panel;
  // The result is used without a null check, so it relies on BuildLanguagePanel naming its card
  // "LanguageCard".
  engine::GameObject& card = panel.transform().Find("LanguageCard")->gameObject();
  Button(card, "LanguageClose", "", ButtonStyle::Icon, Place::At({1, 1}, {120, 120}, {-10, -10}), MenuSounds::Button,
         OnLive(keeper, &LanguageSelectionInMain::CloseLanguagePanel), IconKind::Close);
  panel.SetActive(false);
  return keeper;
}

// The menu has the panel directly under the canvas, while the start scene has it inside
// "SelectionPanel", so both paths are tried. If neither matches, nothing is registered.
void AddLanguagePageTo(engine::FocusNavigator& navigator, engine::GameObject& canvasRoot) {
  engine::Transform* panel = canvasRoot.transform().Find("LanguagePanel");
  if (!panel) panel = canvasRoot.transform().Find("SelectionPanel/LanguagePanel");
  if (!panel) return;
  engine::GameObject& page = panel->gameObject();
  // The close button exists just in the menu build. When found, it is handed over with the page;
  // at start-up the page is added without one.
  if (engine::Transform* close = panel->Find("LanguageCard/LanguageClose"))
    navigator.AddPage(page, *close->gameObject().GetComponent<engine::Button>());
  else
    navigator.AddPage(page);
  if (engine::Transform* select = panel->Find("LanguageCard/SelectLanguage"))
    navigator.SetFirstFocus(page, *select->gameObject().GetComponent<engine::Button>());
}

}  // namespace game
