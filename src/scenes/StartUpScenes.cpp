/*
 * Builds the object trees of four scenes and wires their buttons; the components added here do the
 * work afterwards. TitleScreen gives each scene its camera, event system and titled canvas, and
 * the scene's own content hangs under the root it returns. PrivacyCard and LoadingPicture make the
 * larger pieces of the splash scene, which hands pointers to them to Splash and Loading. Button
 * callbacks that call a component hold an engine::Ref and test it first, so a press does nothing
 * once that component is gone.
 */
#include "scenes/StartUpScenes.hpp"

#include <string>

#include "art/BikePictureArt.hpp"
#include "art/ui/Pulse.hpp"
#include "art/ui/Spin.hpp"
#include "menu/AudioClipManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "race/UIInputHandler.hpp"
#include "scenes/AdsService.hpp"
#include "scenes/PolicyObjects.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/menu/MenuPages.hpp"
#include "screen/FullScreenController.hpp"
#include "startup/Loading.hpp"
#include "startup/LoadingBar.hpp"
#include "startup/PrivacyLink.hpp"
#include "startup/PushController.hpp"
#include "startup/Splash.hpp"
#include "startup/StartGameWithGDPR.hpp"

namespace game {
namespace {

using namespace kit;

// Called by the scenes that have buttons of their own; the timed title scene has none and goes
// without it.
void StartUpSounds(engine::Scene& scene) {
  auto* sounds = scene.CreateObject("AudioClipManager").AddComponent<AudioClipManager>();
  for (const char* clip : {"music_menu", "ui_click"}) sounds->Sounds.push_back(engine::AudioClip::Load(clip));
}

// A camera and the game's title over a night-blue backdrop on a canvas of the scene; returns the canvas root.
engine::GameObject& TitleScreen(engine::Scene& scene, const char* canvasName) {
  auto& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.tag = "MainCamera";
  // The same colour ends the backdrop's gradient below, so camera and canvas match where they
  // meet.
  cameraObject.AddComponent<engine::Camera>()->backgroundColor = engine::Color::Hex(0x0A1124);
  EnsureEventSystem(scene);
  engine::GameObject& root = *MakeCanvas(scene, canvasName, 0).gameObject();
  auto* backdrop = Box(root, "Backdrop", Place::Fill()).AddComponent<engine::Image>(engine::Color::Hex(0x1E3466));
  backdrop->useGradient = true;
  backdrop->gradientBottom = engine::Color::Hex(0x0A1124);
  Title(root, "Title", "DIRTLINE", Place::Centre({1100, 220}, {0, 200}), 190);
  Localize(Label(root, "Tagline", "DIRT BIKE RACING", Place::Centre({1100, 80}, {0, 70}),
                 TextLook{.size = 54, .color = palette::kOrange, .shadow = true}),
           "startup_tagline");
  return root;
}

// A privacy panel in the middle of the screen: title, text, the link to the policy and one answer button.
// The link goes through the scene's input dispatcher, which opens the policy's address from the settings.
engine::GameObject& PrivacyCard(engine::GameObject& parent, const char* name, const char* titleKey, const char* title,
                                const char* textKey, const char* text, engine::Button*& answer, const char* answerName,
                                const char* answerKey, const char* answerCaption, UIInputHandler& input) {
  // The whole card hangs under this object, which is also what the function returns, so the caller
  // shows or hides everything with one SetActive.
  engine::GameObject& dim = Modal(parent, name);
  engine::GameObject& card =
      Panel(dim, "Card", Place::Centre({1240, 760}), PanelStyle{.title = title, .titleKey = titleKey, .header = palette::kBlue});
  Localize(Body(card, "Text", text, Place::Fill(70, 220, 70, kHeaderHeight + 30), 40), textKey);
  // The two buttons share the bottom edge: this one is 520 wide around -290 and ends at -30, the
  // answer is 440 wide around 260 and starts at 40. A wider caption box has to fit into that gap
  // of 70.
  Localize(Button(card, "Privacy", "PRIVACY POLICY", ButtonStyle::Secondary,
                         Place::At({0.5f, 0}, {520, 130}, {-290, 50}), MenuSounds::Button,
                         [handler = engine::Ref<UIInputHandler>(&input)] {
                           if (UIInputHandler* h = handler.get()) h->StringName("Privacy");
                         }),
                  "startup_privacy_policy");
  // Made without a callback, since the component that takes the answer differs from card to card.
  // The caller adds its own listener through `answer`, which is set only by this call.
  answer = &Button(card, answerName, answerCaption, ButtonStyle::Primary, Place::At({0.5f, 0}, {440, 130}, {260, 50}),
                   MenuSounds::Button, nullptr);
  Localize(*answer, answerKey);
  answer->gameObject()->AddComponent<Pulse>();
  return dim;
}

// The loading picture: a garage bike over the title, a bar that fills while the menu is on its way and a
// spinner beside the caption.
engine::GameObject& LoadingPicture(engine::GameObject& parent) {
  engine::GameObject& picture = Box(parent, "Loadingscene", Place::Fill());
  auto* shade = picture.AddComponent<engine::Image>(engine::Color::Hex(0x1E3466));
  shade->useGradient = true;
  shade->gradientBottom = engine::Color::Hex(0x0A1124);
  Title(picture, "Title", "DIRTLINE", Place::Centre({900, 160}, {0, 360}), 130);
  // The parts are stacked by hand around the centre: the title covers 280 to 440, the bike -200 to
  // 280 and the bar -318 to -282, with spinner and caption around -390. Resizing one means moving
  // its neighbours.
  engine::Image& bike = ImageBox(picture, "Bike", Place::Centre({720, 480}, {0, 40}), engine::Color::white());
  bike.sprite = BikePictureArt::Get(0);
  bike.preserveAspect = true;

  engine::GameObject& track =
      *ImageBox(picture, "LoadingBar", Place::Centre({900, 36}, {0, -300}), palette::kInk, 18).gameObject();
  engine::Image& fill = ImageBox(track, "Fill", Place::Fill(6, 6, 6, 6), palette::kOrange, 12);
  // The fill keeps its full size and is revealed from one side to the other, so the bar can show
  // progress without changing the layout.
  fill.type = engine::ImageType::Filled;
  fill.fillMethod = engine::FillMethod::Horizontal;
  auto* bar = track.AddComponent<LoadingBar>();
  bar->fill = &fill;
  // The bar takes its time from the constant that Loading declares for the menu delay, so a change
  // there carries over to the bar.
  bar->seconds = Loading::kMenuDelaySeconds;

  IconBox(picture, "Spinner", IconKind::Spinner, Place::Centre({80, 80}, {-130, -390}), palette::kOrange)
      .gameObject()
      ->AddComponent<Spin>();
  Localize(Label(picture, "Caption", "LOADING", Place::Centre({400, 80}, {60, -390}), TextLook{.size = 52}),
           "startup_loading");
  return picture;
}

}  // namespace

void BuildStartUpScene(engine::Scene& scene) {
  engine::GameObject& root = TitleScreen(scene, "StartUpCanvas");
  IconBox(root, "Spinner", IconKind::Spinner, Place::Centre({120, 120}, {0, -200}), palette::kOrange)
      .gameObject()
      ->AddComponent<Spin>();
  // The next scene is passed as a name, which must match the one used when that scene is
  // registered.
  root.AddComponent<StartGameWithGDPR>()->nextSceneName = "AdsInitialization";
}

void BuildAdsInitializationScene(engine::Scene& scene) {
  scene.CreateObject("FullScreenController").AddComponent<FullScreenController>();
  StartUpSounds(scene);
  engine::GameObject& root = TitleScreen(scene, "StartCanvas");
  BuildAdsService(scene);
  // Creates the long-lived service objects only where their instance is still missing, so entering
  // this scene again does not double them. The consent object is made anew each time.
  BuildRemoteConfiguration(scene);
  BuildWelcomeGiftPage(root);  // hides itself once it knows its instance
}

void BuildSplashScene(engine::Scene& scene) {
  StartUpSounds(scene);
  // Made before the pages because both privacy cards take it by reference. Its address is set once
  // here and serves the policy button on each of them.
  auto* input = scene.CreateObject("UIInputHandler").AddComponent<UIInputHandler>();
  input->privacyUrl = PrivacyLink::Current();

  engine::GameObject& root = TitleScreen(scene, "SplashCanvas");
  engine::Image& bike = ImageBox(root, "Bike", Place::Centre({600, 400}, {0, -230}), engine::Color::white());
  bike.sprite = BikePictureArt::Get(0);
  bike.preserveAspect = true;

  // This page is the parent of both the notice and the loading page, so switching it off would
  // hide them as well.
  engine::GameObject& page = Box(root, "Splash", Place::Fill());
  auto* splash = page.AddComponent<Splash>();
  engine::Button* ok = nullptr;
  engine::GameObject& notice =
      PrivacyCard(page, "privacypol", "startup_privacy_title", "YOUR PRIVACY", "startup_privacy_notice",
                  "Dirtline keeps your progress and settings on this device. The ads in the game may use your "
                  "device's advertising ID to choose what they show. Our privacy policy tells you more.",
                  ok, "okbtn", "startup_ok", "OK", *input);
  // `ok` was filled in by PrivacyCard just above; adding the listener any earlier would go through
  // a null pointer.
  ok->onClick.AddListener([splash = engine::Ref<Splash>(splash)] {
    if (Splash* s = splash.get()) s->okbtn();
  });
  // Splash gets the notice here and the loading page further down. Both pointers must be set
  // before the scene runs, as the two objects start inactive and are not shown by this builder.
  splash->privacypol = &notice;
  notice.SetActive(false);

  engine::GameObject& loadingPage = Box(page, "loading", Place::Fill());
  auto* loading = loadingPage.AddComponent<Loading>();
  // The picture itself is left active, so it is hidden only because its page is. The acceptance
  // panel below is switched off separately and stays hidden when the page is turned on, until it
  // is activated too.
  loading->Loadingscene = &LoadingPicture(loadingPage);
  engine::Button* accept = nullptr;
  engine::GameObject& acceptance =
      PrivacyCard(loadingPage, "privacyPanel", "startup_accept_title", "PRIVACY POLICY", "startup_accept_text",
                  "Before you ride, please read and accept our privacy policy. It explains what the game keeps "
                  "and how its ads use your data.",
                  accept, "privacyOk", "startup_accept", "ACCEPT", *input);
  accept->onClick.AddListener([loading = engine::Ref<Loading>(loading)] {
    if (Loading* l = loading.get()) l->privacyOk();
  });
  loading->privacyPanel = &acceptance;
  acceptance.SetActive(false);
  splash->loading = &loadingPage;
  loadingPage.SetActive(false);
}

void BuildPushControllerScene(engine::Scene& scene) {
  StartUpSounds(scene);
  engine::GameObject& root = TitleScreen(scene, "PushCanvas");
  auto* push = root.AddComponent<PushController>();
  // The card is 480 high and centred at -240, so its top edge lies at 0, just below the tagline,
  // which ends at 30.
  engine::GameObject& card = Panel(root, "PushPanel", Place::Centre({1240, 480}, {0, -240}),
                                   PanelStyle{.title = "NOTIFICATIONS", .titleKey = "startup_push_title", .header = palette::kOrange});
  Localize(Body(card, "Text", "Hear from us when your daily reward and your free spin are ready.",
                Place::Fill(70, 190, 70, kHeaderHeight + 10), 42),
           "startup_push_text");
  // One handle serves both answers; each callback keeps its own copy, as this local is gone when
  // the builder returns.
  const engine::Ref<PushController> page(push);
  Localize(Button(card, "AllowNotifications", "ALLOW NOTIFICATIONS", ButtonStyle::Primary,
                         Place::At({0.5f, 0}, {620, 130}, {-250, 50}), MenuSounds::Button,
                         [page] {
                           if (PushController* p = page.get()) p->AllowNotifications();
                         }),
                  "startup_push_allow");
  Localize(Button(card, "NotNow", "NOT NOW", ButtonStyle::Secondary, Place::At({0.5f, 0}, {400, 130}, {330, 50}),
                         MenuSounds::Button,
                         [page] {
                           if (PushController* p = page.get()) p->NotNow();
                         }),
                  "startup_push_not_now");
}

}  // namespace game
