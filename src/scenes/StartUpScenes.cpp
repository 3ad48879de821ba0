#include "scenes/StartUpScenes.hpp"

#include "art/ui/Spin.hpp"
#include "menu/AudioClipManager.hpp"
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Image.hpp"
#include "scenes/AdsService.hpp"
#include "scenes/PolicyObjects.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/menu/MenuPages.hpp"
#include "screen/FullScreenController.hpp"

namespace game {
namespace {

using namespace kit;

// How long the splash shows before it opens the menu.
constexpr float kSplashSeconds = 1.5f;

// A camera and a titled backdrop on a canvas of the scene; returns the canvas root.
engine::GameObject& TitleScreen(engine::Scene& scene, const char* canvasName) {
  auto& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.AddComponent<engine::Camera>()->backgroundColor = engine::Color::Hex(0x0A1124);
  EnsureEventSystem(scene);
  engine::GameObject& root = *MakeCanvas(scene, canvasName, 0).gameObject();
  auto* backdrop = Box(root, "Backdrop", Place::Fill()).AddComponent<engine::Image>(engine::Color::Hex(0x1E3466));
  backdrop->useGradient = true;
  backdrop->gradientBottom = engine::Color::Hex(0x0A1124);
  Title(root, "Title", "DIRTLINE", Place::Centre({1100, 220}, {0, 120}), 190);
  return root;
}

}  // namespace

void BuildAdsInitializationScene(engine::Scene& scene) {
  scene.CreateObject("FullScreenController").AddComponent<FullScreenController>();
  auto* sounds = scene.CreateObject("AudioClipManager").AddComponent<AudioClipManager>();
  for (const char* clip : {"music_menu", "ui_click"}) sounds->Sounds.push_back(engine::AudioClip::Load(clip));
  engine::GameObject& root = TitleScreen(scene, "StartCanvas");
  BuildAdsService(scene);
  BuildRemoteConfiguration(scene);
  BuildWelcomeGiftPage(root);  // hides itself once it knows its instance
}

void BuildSplashScene(engine::Scene& scene) {
  engine::GameObject& root = TitleScreen(scene, "SplashCanvas");
  IconBox(root, "Spinner", IconKind::Spinner, Place::Centre({140, 140}, {0, -150}), palette::kOrange)
      .gameObject()
      ->AddComponent<Spin>();
  Body(root, "Caption", "Loading", Place::Centre({600, 80}, {0, -280}), 44);
  auto* opener = root.AddComponent<engine::Behaviour>();
  opener->RegisterInvokable("OpenMenu", [] { engine::SceneManager::LoadScene("MainMenu"); });
  opener->Invoke("OpenMenu", kSplashSeconds);
}

}  // namespace game
