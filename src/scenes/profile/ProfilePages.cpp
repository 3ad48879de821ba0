/*
 * Builds the rider profile's avatar page and country picker, and adds the player's flag to the
 * menu's profile card. Each page is deactivated before its component is added, then filled with
 * widgets that call the component through Refs, and returned still inactive. One country list
 * feeds the picker's buttons and the sprites of the flag display, which are matched by the
 * untranslated name. The menu's version builds on the plain picker, adding a close button, the
 * flag that opens it and a callback that refreshes that flag. The focus code finds the close
 * button by its object names, so those names are part of the wiring.
 */
#include "scenes/profile/ProfilePages.hpp"

#include <array>
#include <string>

#include "art/RiderIconArt.hpp"
#include "menu/AudioClipManager.hpp"
#include "menu/Menu.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/FocusNavigator.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/InputField.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "profile/AvatarSelection.hpp"
#include "profile/CountrySelectionPanel.hpp"
#include "scenes/kit/UiKit.hpp"

namespace game {

using namespace kit;
using engine::Color;
using engine::GameObject;

namespace {

// Twelve avatars in six columns make two rows, and the grid box is 320 high for two steps of 160.
// The placing formula also assumes two rows, so another row needs both changed.
constexpr int kAvatars = 12;  // avatar n is the menu's picture n
constexpr int kAvatarColumns = 6;
constexpr float kAvatarSide = 150;
constexpr engine::Vector2 kAvatarStep{190, 160};
constexpr int kCountryColumns = 4;
constexpr engine::Vector2 kCountryButton{330, 170};
// Buttons of 330 by 170 at this step leave gaps of 30 across and 16 down.
constexpr engine::Vector2 kCountryStep{360, 186};
// Page panels sit above the banner the menu shows along the bottom edge.
constexpr engine::Vector2 kPageSize{1560, 860};
// Raising a centred panel by half the banner's room centres it in the space above the banner; the
// 12 then lowers it a little.
constexpr engine::Vector2 kPageOffset{0, kBannerRoom / 2 - 12};
const Color kButtonFace = Color::Hex(0x1E2F52);

// A green disc with a white tick, for the chosen avatar.
engine::Sprite TickSprite() {
  constexpr int kSide = 96;
  engine::Pixmap p(kSide, kSide);
  // Here y grows downwards: the tick runs from 47 down to 62 and up again to 32. The dark disc
  // therefore ends at 50 + 44 = 94, below the green one's 88, and shows as a shadow.
  p.FillCircle(48, 50, 44, Color::Hex(0x0B1226).WithAlpha(0.5f));
  p.FillCircle(48, 46, 42, palette::kGreen).FillRing(48, 46, 37, 42, Color::white());
  // The two strokes share the point (42, 62), which closes the corner of the tick.
  p.Line({27, 47}, {42, 62}, 10, Color::white()).Line({42, 62}, {70, 32}, 10, Color::white());
  return engine::Sprite::Create(p.ToTexture(engine::FilterMode::Bilinear, "avatartick"));
}

// For buttons made directly from engine::Button, which are given no click sound, so the callback
// plays it. The argument is copied into the callback, which lets each button in a loop keep its
// own number.
template <typename T>
std::function<void()> OnPage(T& page, void (T::*operation)(int), int argument) {
  engine::Ref<T> target = &page;
  return [target, operation, argument] {
    PlayClick(MenuSounds::Button);
    if (T* t = target.get()) (t->*operation)(argument);
  };
}

// Plays no sound, unlike the overload above: it is used with the kit's Button, which is given the
// sound as a parameter. A null Ref skips the call.
template <typename T>
std::function<void()> OnPage(T& page, void (T::*operation)()) {
  engine::Ref<T> target = &page;
  return [target, operation] {
    if (T* t = target.get()) (t->*operation)();
  };
}

// A portrait that is its own button: the tapped widget carries the image the page marks.
void AvatarButton(GameObject& parent, AvatarSelection& page, int number, engine::Vector2 at) {
  GameObject& object = Box(parent, "Avatar" + std::to_string(number), Place::Centre({kAvatarSide, kAvatarSide}, at));
  // Number 1 is the picture after the player's own, and the remainder wraps at the end of the
  // list. A number equal to Count() would land on the player's own picture again, so twelve
  // distinct avatars need at least thirteen pictures.
  auto* portrait = object.AddComponent<engine::Image>();
  // The menu's picture list starts with the player's own portrait, shown until an avatar is chosen.
  portrait->sprite = RiderIconArt::Get((RiderIconArt::kPlayer + number) % RiderIconArt::Count());
  portrait->preserveAspect = true;
  portrait->shape = engine::ImageShape::Ellipse;
  auto* button = object.AddComponent<engine::Button>();
  button->targetGraphic = portrait;
  button->pressedScale = 0.92f;
  button->onClick.AddListener(OnPage(page, &AvatarSelection::SelectAvatar, number));
  // The builder adds avatars from 1 upwards, so avatar n ends up at index n - 1 here.
  page.allSprites.emplace_back(portrait);
}

// Returns the text that shows the typed name, not the input field; the caller stores it as the
// page's playerName.
engine::Text& NameField(GameObject& parent, engine::Vector2 at) {
  GameObject& field = Box(parent, "NameField", Place::Centre({760, 96}, at));
  auto* box = field.AddComponent<engine::Image>(palette::kInk.WithAlpha(0.85f));
  box->cornerRadius = 20;
  box->borderWidth = 4;
  box->borderColor = palette::kPanelBorder;
  auto* input = field.AddComponent<engine::InputField>();
  // The limit comes from the page's own constant, so the length is not written down a second time
  // here.
  input->characterLimit = static_cast<int>(AvatarSelection::kMaxNameLength);
  input->caretColor = palette::kGold;
  const TextLook look{.font = engine::FontFace::Body, .size = 48, .align = engine::TextAnchor::MiddleLeft};
  // The typed text and the hint share one rectangle and one look, so the hint stands where typing
  // begins. Neither is a raycast target, which leaves taps to the box that carries the input
  // field.
  engine::Text& typed = Label(field, "Text", "", Place::Fill(28, 0, 28, 0), look);
  typed.wrap = false;
  typed.raycastTarget = false;
  engine::Text& hint = Label(field, "Placeholder", "", Place::Fill(28, 0, 28, 0), look);
  hint.color = palette::kGrey;
  hint.raycastTarget = false;
  Localize(hint, "profile_name_placeholder");
  input->textComponent = &typed;
  input->placeholder = &hint;
  return typed;
}

GameObject& ErrorStrip(GameObject& parent, AvatarSelection& page, engine::Vector2 at) {
  GameObject& strip = Box(parent, "errorStrip", Place::Centre({980, 60}, at));
  auto* face = strip.AddComponent<engine::Image>(palette::kRed);
  face->cornerRadius = 18;
  face->raycastTarget = false;
  engine::Text& text =
      Label(strip, "errorTxt", "", Place::Fill(24, 0, 24, 0), TextLook{.font = engine::FontFace::Body, .size = 36});
  // The strip starts with the message for an empty name, so it already has a text before the page
  // sets another one.
  Localize(text, std::string(AvatarSelection::ErrorKey(NameProblem::empty)));
  page.errorStrip = &strip;
  page.errorTxt = &text;
  strip.SetActive(false);
  return strip;
}

// The index is this country's position in Countries(), and the callback hands it to the picker.
// The caption is translated through the key, while the object's name and the picker's entry keep
// the plain name.
void CountryButton(GameObject& parent, CountrySelectionPanel& panel, int index, const CountryInfo& country,
                   engine::Vector2 at) {
  GameObject& object = Box(parent, "Country_" + country.name, Place::Centre(kCountryButton, at));
  auto* face = object.AddComponent<engine::Image>(kButtonFace);
  face->cornerRadius = 22;
  face->borderWidth = 3;
  face->borderColor = Color{1, 1, 1, 0.3f};
  face->shadowColor = Color{0, 0, 0, 0.3f};
  face->shadowOffset = {0, -6};
  // Flag, name and glow are created in this order so that the glow is the third child; a further
  // child has to be added after it.
  auto& flag = ImageBox(object, "Flag", Place::Centre({150, 100}, {0, 22}), Color::white());
  flag.sprite = FlagArt::Get(country.flag);
  flag.preserveAspect = true;
  Localize(Label(object, "Name", country.name, Place::Centre({310, 44}, {0, -56}), TextLook{.size = 34}), country.key);
  // The third child: the highlight over the chosen country.
  auto& glow = ImageBox(object, "Glow", Place::Fill(), palette::kGold.WithAlpha(0.16f), 22);
  glow.borderWidth = 8;
  glow.borderColor = palette::kGold;
  auto* button = object.AddComponent<engine::Button>();
  button->targetGraphic = face;
  button->pressedScale = 0.94f;
  button->onClick.AddListener(OnPage(panel, &CountrySelectionPanel::OnCountryClicked, index));
  // Entries are added in the order of the loop in BuildCountryPanel, so the entry at position
  // index belongs to the button that reports that index.
  panel.countries.push_back(CountryItem{&object, {}, country.name});
}

}  // namespace

const std::vector<CountryInfo>& Countries() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid. Inserting a country before Turkey, at index 7, would make a saved 7 mean the new one.
  static const std::vector<CountryInfo> countries{
      {"USA", Flag::usa, "profile_country_usa"},
      {"United Kingdom", Flag::uk, "profile_country_uk"},
      {"Germany", Flag::germany, "profile_country_germany"},
      {"France", Flag::france, "profile_country_france"},
      {"Spain", Flag::spain, "profile_country_spain"},
      {"Italy", Flag::italy, "profile_country_italy"},
      {"Brazil", Flag::brazil, "profile_country_brazil"},
      {"Turkey", Flag::turkey, "profile_country_turkey"},
      {"Poland", Flag::poland, "profile_country_poland"},
      {"Indonesia", Flag::indonesia, "profile_country_indonesia"},
      {"Russia", Flag::russia, "profile_country_russia"},
      {"India", Flag::india, "profile_country_india"},
  };
  return countries;
}

std::vector<CountryFlagSpriteDisplay::CountrySprite> CountryFlagSprites() {
  std::vector<CountryFlagSpriteDisplay::CountrySprite> sprites;
  // Uses the plain name and not the translation key, so a lookup does not depend on the language.
  for (const CountryInfo& country : Countries()) sprites.push_back({country.name, FlagArt::Get(country.flag)});
  return sprites;
}

GameObject& BuildAvatarPage(GameObject& canvasRoot, AvatarSelection*& page) {
  GameObject& dim = Modal(canvasRoot, "avatarSelectionPage");
  dim.SetActive(false);  // the page wakes once it is wired
  AvatarSelection& avatars = *dim.AddComponent<AvatarSelection>();
  page = &avatars;
  // Opaque: the first-run page stands alone over the menu.
  GameObject& panel =
      Panel(dim, "Panel", Place::Centre(kPageSize, kPageOffset), PanelStyle{.title = "CHOOSE YOUR RIDER", .titleKey = "profile_avatar_title", .opaque = true});

  GameObject& grid = Box(panel, "Avatars", Place::Centre({kPageSize.x, 320}, {0, 120}));
  for (int n = 1; n <= kAvatars; ++n) {
    // Numbers start at 1, hence the n - 1. Avatar 8 gives column 1 and row 1, so x = (1 - 2.5) *
    // 190 = -285 and y = 80 - 160 = -80.
    const int column = (n - 1) % kAvatarColumns, row = (n - 1) / kAvatarColumns;
    const float x = (static_cast<float>(column) - (kAvatarColumns - 1) * 0.5f) * kAvatarStep.x;
    AvatarButton(grid, avatars, n, {x, kAvatarStep.y * 0.5f - static_cast<float>(row) * kAvatarStep.y});
  }
  // The box has an avatar's size, so placed over a portrait it puts the badge at the lower right,
  // reaching 52 + 30 = 82 where the portrait ends at 75. Its parent is the panel and not the grid,
  // whose centre lies 120 higher; positions of the two differ by that much.
  GameObject& tick = Box(panel, "tickMark", Place::Centre({kAvatarSide, kAvatarSide}));
  auto& badge = ImageBox(tick, "Tick", Place::Centre({60, 60}, {52, -52}), Color::white());
  badge.sprite = TickSprite();
  tick.SetActive(false);
  avatars.tickMark = &tick;

  Localize(Label(panel, "NameCaption", "YOUR NAME", Place::Centre({760, 44}, {0, -64}),
                 TextLook{.size = 36, .color = palette::kGold, .align = engine::TextAnchor::MiddleLeft}),
           "profile_name_caption");
  avatars.playerName = &NameField(panel, {0, -140});
  ErrorStrip(panel, avatars, {0, -222});
  engine::Button& next =
      Button(panel, "Continue", "CONTINUE", ButtonStyle::Primary, Place::Centre({460, 124}, {0, -330}),
             MenuSounds::Button, OnPage(avatars, &AvatarSelection::ContinueBtnClick), IconKind::Arrow);
  Localize(next, "profile_continue");
  engine::Text& notice = Label(panel, "adtext", "", Place::At({1, 0}, {380, 50}, {-30, 24}),
                               TextLook{.font = engine::FontFace::Body,
                                        .size = 28,
                                        .color = palette::kSoftText,
                                        .align = engine::TextAnchor::MiddleRight});
  Localize(notice, "profile_ad_notice");
  notice.gameObject()->SetActive(false);
  // The page gets the notice's object and not its text, so it can switch the whole line on; it
  // starts hidden.
  avatars.adtext = notice.gameObject();
  return dim;
}

GameObject& BuildCountryPanel(GameObject& canvasRoot, GameObject* languagePanel) {
  GameObject& dim = Modal(canvasRoot, "countrySelection");
  dim.SetActive(false);  // the picker wakes once its countries are in
  CountrySelectionPanel& picker = *dim.AddComponent<CountrySelectionPanel>();
  picker.CountryPanel = &dim;
  // May be null, as it is for the menu's picker; the pointer is passed on as it is.
  picker.LanguagePanel = languagePanel;
  GameObject& panel =
      Panel(dim, "Panel", Place::Centre(kPageSize, kPageOffset), PanelStyle{.title = "CHOOSE YOUR COUNTRY", .titleKey = "profile_country_title"});

  const std::vector<CountryInfo>& countries = Countries();
  // Rounds up, so a part-filled row counts: 12 countries give 15 / 4 = 3 rows and 13 give 16 / 4 =
  // 4.
  const int rows = (static_cast<int>(countries.size()) + kCountryColumns - 1) / kCountryColumns;
  for (int i = 0; i < static_cast<int>(countries.size()); ++i) {
    // Index 6 falls in column 2 and row 1, so x = (2 - 1.5) * 360 = 180 and y = 185 - 186 = -1.
    const int column = i % kCountryColumns, row = i / kCountryColumns;
    const float x = (static_cast<float>(column) - (kCountryColumns - 1) * 0.5f) * kCountryStep.x;
    const float y = 185 - static_cast<float>(row) * kCountryStep.y;
    CountryButton(panel, picker, i, countries[static_cast<std::size_t>(i)], {x, y});
  }
  // Three rows put the button at 185 - 558 + 10 = -363, under the last row at -187. A fourth row
  // would move it to -549, past the panel's lower edge at -430, so the sizes above have to change
  // along with a thirteenth country.
  const float selectY = 185 - static_cast<float>(rows) * kCountryStep.y + 10;
  engine::Button& select =
      Button(panel, "Select", "SELECT", ButtonStyle::Primary, Place::Centre({420, 120}, {0, selectY}),
             MenuSounds::Button, OnPage(picker, &CountrySelectionPanel::OnSelectClicked));
  Localize(select, "profile_select");
  return dim;
}

GameObject& BuildProfileCountry(GameObject& canvasRoot, Menu& menu) {
  // No language panel follows here. The close button is added only to this picker, under the child
  // that BuildCountryPanel names "Panel"; if that name changes, the lookup finds nothing and the
  // button is left out.
  GameObject& picker = BuildCountryPanel(canvasRoot, nullptr);
  if (engine::Transform* panel = picker.transform().Find("Panel"))
    Button(
        panel->gameObject(), "Close", "", ButtonStyle::Icon, Place::At({1, 1}, {120, 120}, {-20, -10}),
        MenuSounds::Button,
        [target = engine::Ref<GameObject>(&picker)] {
          if (GameObject* p = target.get()) p->SetActive(false);
        },
        IconKind::Close);

  // The card grows to the right to hold the flag beside the name.
  engine::GameObject* card = menu.playername ? &menu.playername->transform().parent()->gameObject() : nullptr;
  // The parent of the menu's name text serves as the card. Without that text the picker is still
  // returned, but there is no flag to open it.
  if (!card) return picker;
  // The added 130 is the width of the flag's button. It is added to the present width, so a second
  // call for the same menu would widen the card again.
  if (auto* rect = card->GetComponent<engine::RectTransform>()) rect->sizeDelta.x += 130;
  engine::Button& open = Button(*card, "CountryOpen", "", ButtonStyle::Icon, Place::At({1, 0.5f}, {130, 120}, {-14, 0}),
                                MenuSounds::Button, [target = engine::Ref<GameObject>(&picker)] {
                                  if (GameObject* p = target.get()) p->SetActive(true);
                                });
  auto& flag = ImageBox(*open.gameObject(), "Flag", Place::Centre({96, 64}, {0, 4}), Color::white());
  // The image starts with the unknown flag, and the display on the same object is given the full
  // list of names and sprites.
  flag.sprite = FlagArt::Get(Flag::unknown);
  flag.preserveAspect = true;
  auto* display = flag.gameObject()->AddComponent<CountryFlagSpriteDisplay>();
  display->countrySprites = CountryFlagSprites();
  // Confirming a choice refreshes the flag through this callback. It is assigned, not added, so it
  // replaces any callback set before it.
  if (auto* chooser = picker.GetComponent<CountrySelectionPanel>())
    chooser->onConfirmed = [shown = engine::Ref<CountryFlagSpriteDisplay>(display)] {
      if (CountryFlagSpriteDisplay* d = shown.get()) d->UpdateFlagSprite();
    };
  return picker;
}

void AddCountryPickerTo(engine::FocusNavigator& navigator, GameObject& countryPicker) {
  // The path relies on the names "Panel" and "Close" given where the picker is built. A picker
  // straight from BuildCountryPanel has no close button and is registered without one.
  engine::Transform* close = countryPicker.transform().Find("Panel/Close");
  if (engine::Button* button = close ? close->gameObject().GetComponent<engine::Button>() : nullptr)
    navigator.AddPage(countryPicker, *button);
  else
    navigator.AddPage(countryPicker);
}

}  // namespace game
