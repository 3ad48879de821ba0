/*
 * Builds the menu's settings dialog as a tree of widgets and wires it to one SettingsHCT
 * component. The component is added first, because the buttons are bound to its operations and the
 * texts and images it works on are stored in its fields as they are made. The speaker faces are
 * drawn in code, and the two volume rows share one helper that hands back the text showing the
 * level. The language panel is created here too, since a button on the card opens it. The finished
 * page is left inactive, and the caller receives both the object and the component.
 */
#include <array>
#include <string>

#include "language/LanguageSelectionInMain.hpp"
#include "menu/AudioClipManager.hpp"
#include "menu/PageHandler.hpp"
#include "menu/SettingsHCT.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/language/LanguagePages.hpp"
#include "scenes/menu/MenuPages.hpp"

namespace game {

using namespace kit;

namespace {

constexpr int kSpeakerSize = 128;

// The sound switch's two faces: a speaker with sound waves, or with a cross.
engine::Sprite Speaker(bool on) {
  engine::Pixmap picture(kSpeakerSize, kSpeakerSize);
  const engine::Color white = engine::Color::white();
  picture.FillRoundedRect(18, 46, 26, 36, 4, white);
  // The shapes mirror about y = 64, half of kSpeakerSize. The cone begins at x = 40 while the box
  // behind it reaches 18 + 26 = 44, so they overlap by 4 pixels and no seam shows.
  const std::array<engine::Vector2, 4> cone{{{40, 48}, {70, 20}, {70, 108}, {40, 80}}};
  picture.FillPolygon(cone, white);
  if (on) {
    // Both waves share a centre just right of the cone's mouth at x = 70. Radii 20 and 38 with
    // strokes 9 thick leave a gap of 38 - 20 - 9 = 9 between them.
    picture.Arc({74, 64}, 20, -50, 50, 9, white);
    picture.Arc({74, 64}, 38, -50, 50, 9, white);
  } else {
    picture.Line({84, 46}, {114, 82}, 10, palette::kRed);
    picture.Line({84, 82}, {114, 46}, 10, palette::kRed);
  }
  return engine::Sprite::Create(picture.ToTexture(engine::FilterMode::Bilinear, on ? "soundon" : "soundoff"));
}

// Binds one parameterless operation to a click. The callback keeps a Ref and asks it for the
// pointer at each click, so a null result skips the call.
std::function<void()> OnSettings(SettingsHCT& settings, void (SettingsHCT::*operation)()) {
  engine::Ref<SettingsHCT> target = &settings;
  return [target, operation] {
    if (SettingsHCT* s = target.get()) (s->*operation)();
  };
}

// A level in steps: minus, the percentage, plus.
engine::Text& LevelRow(engine::GameObject& panel, SettingsHCT& settings, const char* name, const char* caption,
                       const char* key, float y, void (SettingsHCT::*down)(), void (SettingsHCT::*up)()) {
  Localize(Label(panel, std::string(name) + "Caption", caption, Place::At({0, 1}, {360, 120}, {60, y}),
                 TextLook{.size = 54, .align = engine::TextAnchor::MiddleLeft}),
           key);
  // The three controls hang from the right edge, each offset by its right neighbour's width plus
  // 20: -60 - 120 - 20 = -200 for the level, then -200 - 200 - 20 = -420 for this button.
  Button(panel, std::string(name) + "Down", "", ButtonStyle::Icon, Place::At({1, 1}, {120, 120}, {-420, y}),
         MenuSounds::Button, OnSettings(settings, down), IconKind::ArrowLeft);
  engine::Text& value = Label(panel, std::string(name) + "Level", "100%", Place::At({1, 1}, {200, 120}, {-200, y}),
                              TextLook{.size = 54, .color = palette::kGold});
  Button(panel, std::string(name) + "Up", "", ButtonStyle::Icon, Place::At({1, 1}, {120, 120}, {-60, y}),
         MenuSounds::Button, OnSettings(settings, up), IconKind::Arrow);
  return value;
}

}  // namespace

engine::GameObject& BuildSettingsPage(engine::GameObject& canvasRoot, SettingsHCT*& page) {
  engine::GameObject& object = Modal(canvasRoot, "settingsPages");
  SettingsHCT& settings = *object.AddComponent<SettingsHCT>();
  page = &settings;
  // Both faces must be set before the sound button below, which takes soundOn as its first sprite.
  settings.soundOn = Speaker(true);
  settings.soundOff = Speaker(false);

  engine::GameObject& panel = Panel(object, "Card", Place::Centre({1000, 900}, {0, 40}),
                                    PanelStyle{.title = "SETTINGS", .titleKey = "settings"});
  settings.coinsText = &CoinCounter(panel, "TotalCoins", Place::At({0.5f, 1}, {360, 100}, {0, -kHeaderHeight - 24}));

  // The rows are 120 tall and 150 apart, which leaves 30 between them. The language button sits
  // 140 below the last row, so only 20 remains there; moving soundRow moves them all together.
  const float soundRow = -kHeaderHeight - 150;
  Localize(Label(panel, "SoundCaption", "SOUND", Place::At({0, 1}, {360, 120}, {60, soundRow}),
                 TextLook{.size = 54, .align = engine::TextAnchor::MiddleLeft}),
           "sound");
  engine::Button& sound =
      Button(panel, "Sound", "", ButtonStyle::Secondary, Place::At({1, 1}, {200, 120}, {-60, soundRow}),
             MenuSounds::Button, OnSettings(settings, &SettingsHCT::CheckSound));
  // soundBtn holds this inner image and not the button around it, so changing its sprite leaves
  // the button's own face alone.
  settings.soundBtn = &ImageBox(*sound.gameObject(), "Speaker", Place::Centre({96, 96}), engine::Color::white());
  settings.soundBtn->preserveAspect = true;
  settings.soundBtn->sprite = settings.soundOn;

  settings.musicVolumeText = &LevelRow(panel, settings, "Music", "MUSIC", "music", soundRow - 150,
                                       &SettingsHCT::MusicVolumeDown, &SettingsHCT::MusicVolumeUp);
  settings.effectsVolumeText = &LevelRow(panel, settings, "Effects", "EFFECTS", "effects", soundRow - 300,
                                         &SettingsHCT::EffectsVolumeDown, &SettingsHCT::EffectsVolumeUp);

  // The panel has to exist before its button, whose callback is bound to it. It is given the
  // canvas root and not the card.
  LanguageSelectionInMain& language = BuildMenuLanguagePanel(canvasRoot);
  engine::Button& languageButton = Button(panel, "LanguageOpen", "LANGUAGE", ButtonStyle::Secondary,
                                          Place::At({0.5f, 1}, {520, 130}, {0, soundRow - 440}), MenuSounds::Button,
                                          OnLive(language, &LanguageSelectionInMain::OpenLanuageSelectionPanel));
  Localize(languageButton, "language_settings_button");

  Button(panel, "SettingsClose", "", ButtonStyle::Icon, Place::At({1, 1}, {120, 120}, {-10, -10}), MenuSounds::Button,
         OnPages(&PageHandler::Close_Settings), IconKind::Close);

  object.SetActive(false);
  return object;
}

}  // namespace game
