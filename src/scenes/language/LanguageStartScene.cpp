#include "scenes/language/LanguageStartScene.hpp"

#include "art/ui/Spin.hpp"
#include "language/LanguageSelectionManager.hpp"
#include "language/LanguagesSelection.hpp"
#include "menu/AudioClipManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/FocusNavigator.hpp"
#include "platform/engine/ui/Image.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/language/LanguagePages.hpp"
#include "scenes/profile/ProfilePages.hpp"

namespace game {

using namespace kit;

void BuildLanguageStartScene(engine::Scene& scene) {
  auto* sounds = scene.CreateObject("AudioClipManager").AddComponent<AudioClipManager>();
  for (const char* clip : {"music_menu", "ui_click"}) sounds->Sounds.push_back(engine::AudioClip::Load(clip));
  // Made before the panels so that on a later run it hides them before they start.
  auto& manager = *scene.CreateObject("LanguageSelectionManager").AddComponent<LanguageSelectionManager>();

  auto& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.AddComponent<engine::Camera>()->backgroundColor = engine::Color::Hex(0x0A1124);
  EnsureEventSystem(scene);
  engine::GameObject& root = *MakeCanvas(scene, "LanguageCanvas", 0).gameObject();
  auto* backdrop = Box(root, "Backdrop", Place::Fill()).AddComponent<engine::Image>(engine::Color::Hex(0x1E3466));
  backdrop->useGradient = true;
  backdrop->gradientBottom = engine::Color::Hex(0x0A1124);

  // A later run goes on by itself after a few seconds: it shows that it is busy instead of an empty screen.
  engine::GameObject& waiting = Box(root, "Waiting", Place::Fill());
  Title(waiting, "WaitingTitle", "DIRTLINE", Place::Centre({1100, 220}, {0, 120}), 190);
  IconBox(waiting, "Spinner", IconKind::Spinner, Place::Centre({140, 140}, {0, -150}), palette::kOrange)
      .gameObject()
      ->AddComponent<Spin>();
  Body(waiting, "Caption", "Loading", Place::Centre({600, 80}, {0, -280}), 44);
  waiting.SetActive(engine::Prefs::GetInt(LanguagesSelection::kLanguageSelectedKey, -1) != -1);

  engine::GameObject& selectionPanel = Box(root, "SelectionPanel", Place::Fill());
  manager.selectionPanel = &selectionPanel;
  Title(selectionPanel, "Title", "DIRTLINE", Place::At({0.5f, 1}, {900, 130}, {0, -16}), 120);
  engine::GameObject& languagePanel = *BuildLanguagePanel(selectionPanel, LanguagePanelUse::StartUp).gameObject();
  manager.languageSelection = &languagePanel;
  // The country panel comes first and hands on to the language panel when a country is confirmed.
  engine::GameObject& countryPanel = BuildCountryPanel(selectionPanel, &languagePanel);
  manager.countrySelection = &countryPanel;
  auto& navigator = *root.AddComponent<engine::FocusNavigator>();
  AddLanguagePageTo(navigator, root);
  AddCountryPickerTo(navigator, countryPanel);
  if (engine::Transform* select = countryPanel.transform().Find("Panel/Select"))
    navigator.SetFirstFocus(countryPanel, *select->gameObject().GetComponent<engine::Button>());
}

}  // namespace game
