#include "scenes/PolicyObjects.hpp"

#include "ads/AdManager.hpp"
#include "ads/GDPRScript.hpp"
#include "ads/PlayServicesController.hpp"
#include "ads/RemoteConfigInitializer.hpp"
#include "ads/XMLReader.hpp"
#include "art/ui/Spin.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Image.hpp"
#include "promo/WebViewController.hpp"
#include "scenes/kit/UiKit.hpp"

namespace game {
namespace {

using namespace kit;

// Over the start-up and splash pages, under the ad service's own overlays.
constexpr int kLoadingOrder = 850;

engine::GameObject& LoadingPanel(engine::GameObject& canvas) {
  engine::GameObject& overlay = Modal(canvas, "Loading");
  engine::GameObject& card =
      Panel(overlay, "Card", Place::Centre({760, 460}), PanelStyle{.title = "LOADING", .header = palette::kOrange});
  IconBox(card, "Spinner", IconKind::Spinner, Place::Centre({150, 150}, {0, 20}), palette::kOrange)
      .gameObject()
      ->AddComponent<Spin>();
  Body(card, "Caption", "Getting the track ready...", Place::Centre({660, 90}, {0, -140}), 40);
  overlay.SetActive(false);
  return overlay;
}

void BuildPolicy(engine::Scene& scene) {
  engine::Canvas& canvas = MakeCanvas(scene, "AdManager", kLoadingOrder);
  engine::GameObject& root = *canvas.gameObject();
  engine::DontDestroyOnLoad(root);
  // The category comes from the settings (Racing for this game) and picks the category file when made.
  AdManager* policy = root.AddComponent<AdManager>();
  policy->Loading = &LoadingPanel(root);
}

template <typename T>
void Persistent(engine::Scene& scene, const char* name) {
  engine::GameObject& object = scene.CreateObject(name);
  engine::DontDestroyOnLoad(object);
  object.AddComponent<T>();
}

}  // namespace

void BuildRemoteConfiguration(engine::Scene& scene) {
  if (!AdManager::_instance) BuildPolicy(scene);
  if (!XMLReader::instance) Persistent<XMLReader>(scene, "XMLReader");
  // It keeps itself across loads.
  if (!RemoteConfigInitializer::instance)
    scene.CreateObject("RemoteConfigInitializer").AddComponent<RemoteConfigInitializer>();
  // The pages of the menu and the race ask it for sign-in, achievements and scores.
  if (!PlayServicesController::instance) Persistent<PlayServicesController>(scene, "PlayServicesController");
  // The native promotion view reaches it by this name.
  if (!WebViewController::instance) Persistent<WebViewController>(scene, "WebViewController");
  // The consent step belongs to this scene only.
  scene.CreateObject("GDPRScript").AddComponent<GDPRScript>();
}

}  // namespace game
