/*
 * Builds a small menu scene in two layers: a camera with a jungle backdrop, and a canvas with the
 * title, the race button and the save notice strip. It keeps no state; the button's callback
 * captures nothing and opens "InGame" by name, so that scene must be registered under the same
 * name.
 */
#include "scenes/MenuPlaceholderScene.hpp"

#include "art/Backdrop.hpp"
#include "menu/AudioClipManager.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "scenes/kit/SaveNoticeStrip.hpp"
#include "scenes/kit/UiKit.hpp"

namespace game {

void BuildMenuPlaceholderScene(engine::Scene& scene) {
  auto& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().localPosition = {0, 3, 0};
  cameraObject.AddComponent<engine::Camera>()->orthographicSize = 6;
  auto& sky = scene.CreateObject("Backdrop");
  // The camera stays at depth 0, so this depth keeps the backdrop apart from it.
  sky.transform().localPosition.z = 100;
  sky.AddComponent<Backdrop>(LevelTheme::jungle, 3);

  kit::EnsureEventSystem(scene);
  engine::Canvas& canvas = kit::MakeCanvas(scene, "MenuCanvas", 0);
  engine::GameObject& root = *canvas.gameObject();
  kit::Title(root, "Title", "DIRTLINE", kit::Place::Centre({1400, 260}, {0, 180}), 200);
  kit::Button(root, "GoToInGame", "RACE", kit::ButtonStyle::Primary, kit::Place::Centre({460, 150}, {0, -160}),
              MenuSounds::Button, [] { engine::SceneManager::LoadScene("InGame"); });
  kit::SaveNoticeStrip(root);
}

}  // namespace game
