#include "platform/services/ads/TestAdScreen.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.hpp"
#include "platform/engine/ScreenHold.hpp"
#include "platform/engine/audio/AudioListener.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "platform/engine/ui/FocusNavigator.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/services/ads/AdNetwork.hpp"

namespace engine {

namespace {

// Above every page, pop-up and loading screen of the game.
constexpr int kSortingOrder = 30000;

constexpr Color kBackdrop = Color::Hex(0x070C1AF5, true);
constexpr Color kPanel = Color::Hex(0x14213DFF, true);
constexpr Color kPanelBorder{1, 1, 1, 0.55f};
constexpr Color kOrange = Color::Hex(0xFF8C1A);
constexpr Color kGold = Color::Hex(0xFFC83D);
constexpr Color kRed = Color::Hex(0xE04848);
constexpr Color kTrack = Color::Hex(0x2A3A5E);
constexpr Color kSoftText = Color::Hex(0xC9D6F0);

GameObject& Box(GameObject& parent, const char* name, Vector2 anchor, Vector2 size, Vector2 position = {}) {
  GameObject& g = parent.scene().CreateObject(name, &parent.transform());
  g.AddComponent<RectTransform>()->Anchor(anchor, size, position);
  return g;
}

Text& Label(GameObject& parent, const char* name, std::string text, FontFace font, float size, Vector2 box,
            Vector2 position, Color color) {
  GameObject& g = Box(parent, name, {0.5f, 0.5f}, box, position);
  auto* t = g.AddComponent<Text>(std::move(text));
  t->font = font;
  t->fontSize = size;
  t->color = color;
  t->wrap = false;
  t->bestFit = true;
  t->raycastTarget = false;
  return *t;
}

Image& Disc(GameObject& parent, const char* name, float diameter, Color color) {
  GameObject& g = Box(parent, name, {0.5f, 0.5f}, {diameter, diameter});
  auto* image = g.AddComponent<Image>(color);
  image->shape = ImageShape::Ellipse;
  image->raycastTarget = false;
  return *image;
}

}  // namespace

bool TestAdScreen::Open(const Options& options) {
  Engine* engine = Engine::TryGet();
  if (!engine) return false;
  if (TestAdScreen* old = _instance.get()) {
    old->finished_ = true;  // replaced without a word: the network has let it go already
    AudioListener::pause = old->previousPause_;
    Destroy(old->gameObject());
  }
  GameObject& root = engine->persistentScene().CreateObject("TestAd");
  auto* canvas = root.AddComponent<Canvas>();
  canvas->referenceResolution = {1920, 1080};
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = kSortingOrder;
  auto* screen = root.AddComponent<TestAdScreen>();
  screen->options_ = options;
  screen->start_ = engine->realtime();
  screen->Build();
  _instance = screen;
  screen->hold_ = ScreenHold::For(root);
  screen->HoldGameNavigation();
  screen->previousPause_ = AudioListener::pause;
  AudioListener::pause = true;
  Log::Info("Ads: showing the test ad of \"{}\"", options.unit);
  return true;
}

void TestAdScreen::Build() {
  GameObject& root = *gameObject();
  // Taps that reach nothing else must still reach a widget; a scene without an event system gets one here.
  if (!EventSystem::current()) root.AddComponent<EventSystem>();

  GameObject& backdrop = root.scene().CreateObject("Backdrop", &root.transform());
  backdrop.AddComponent<RectTransform>()->Stretch();
  backdrop.AddComponent<Image>(kBackdrop);  // a raycast target: the game underneath gets no taps

  GameObject& panel = Box(root, "AdPanel", {0.5f, 0.5f}, {1180, 760});
  auto* body = panel.AddComponent<Image>(kPanel);
  body->cornerRadius = 36;
  body->borderWidth = 4;
  body->borderColor = kPanelBorder;
  body->shadowColor = Color{0, 0, 0, 0.5f};
  body->shadowOffset = {0, -16};
  body->shadowSpread = 20;

  GameObject& badge = Box(panel, "AdBadge", {0.5f, 1}, {300, 64}, {0, -70});
  auto* badgeFace = badge.AddComponent<Image>(kGold);
  badgeFace->cornerRadius = 32;
  badgeFace->raycastTarget = false;
  auto& badgeText = Label(badge, "AdKind", options_.rewarded ? "REWARDED" : "INTERSTITIAL", FontFace::Title, 36,
                          {260, 52}, {0, 0}, Color::Hex(0x14213D));
  badgeText.bestFit = true;

  auto& title = Label(panel, "AdTitle", "TEST AD", FontFace::Title, 120, {900, 140}, {0, 200}, Color::white());
  title.shadow = true;
  title.shadowOffset = {0, -6};
  title.shadowColor = Color{0, 0, 0, 0.5f};
  Label(panel, "AdUnit", options_.unit, FontFace::Body, 40, {1000, 56}, {0, 110}, kSoftText);

  GameObject& ring = Box(panel, "AdCountdown", {0.5f, 0.5f}, {240, 240}, {0, -100});
  Disc(ring, "Track", 240, kTrack);
  Image& fill = Disc(ring, "Fill", 240, options_.rewarded ? kOrange : kGold);
  fill.type = ImageType::Filled;
  fill.fillMethod = FillMethod::Radial360;
  fill.fillOrigin = 2;  // from the top
  fill.fillClockwise = false;
  ringFill_ = &fill;
  Disc(ring, "Hole", 196, kPanel);
  count_ = &Label(ring, "Count", "", FontFace::Title, 96, {180, 120}, {0, 0}, Color::white());
  hint_ = &Label(panel, "AdHint", "", FontFace::BodyBold, 40, {1000, 56}, {0, -290}, kSoftText);

  GameObject& close = Box(root, "AdClose", {1, 1}, {128, 128}, {-100, -100});
  auto* face = close.AddComponent<Image>(kRed);
  face->shape = ImageShape::Ellipse;
  face->borderWidth = 5;
  face->borderColor = Color::white();
  face->shadowColor = Color{0, 0, 0, 0.4f};
  face->shadowOffset = {0, -6};
  auto* button = close.AddComponent<Button>();
  button->onClick.AddListener([self = Ref<TestAdScreen>(this)] {
    if (TestAdScreen* s = self.get()) s->Close();
  });
  Label(close, "X", "X", FontFace::Title, 72, {100, 100}, {0, 2}, Color::white());
  close.SetActive(false);
  close_ = &close;
  Refresh(0);
}

void TestAdScreen::HoldGameNavigation() {
  GameObject::ForEachObject([this](GameObject& g) {
    if (&g == gameObject()) return true;
    for (FocusNavigator* navigator : g.GetComponents<FocusNavigator>())
      if (navigator->enabled()) {
        navigator->SetEnabled(false);
        heldNavigators_.emplace_back(navigator);
      }
    return true;
  });
}

void TestAdScreen::Refresh(double elapsed) {
  const double total = options_.rewarded ? options_.countdown : options_.closeDelay;
  const double left = std::max(0.0, total - elapsed);
  complete_ = options_.rewarded && left <= 0;
  const bool wasClosable = closable_;
  closable_ = options_.rewarded ? (complete_ || elapsed >= options_.skipDelay) : left <= 0;
  if (Image* fill = ringFill_.get()) fill->fillAmount = total > 0 ? static_cast<float>(left / total) : 0.0f;
  const int seconds = static_cast<int>(std::ceil(left - 1e-9));
  if (seconds == shownSeconds_ && wasClosable == closable_) return;
  shownSeconds_ = seconds;
  if (Text* count = count_.get()) count->text = seconds > 0 ? std::to_string(seconds) : "0";
  if (Text* hint = hint_.get()) {
    if (!options_.rewarded)
      hint->text = closable_ ? "Close the ad to go on" : "You can close this ad in " + std::to_string(seconds) + " s";
    else if (complete_)
      hint->text = "Reward earned! Close the ad to collect it";
    else if (closable_)
      hint->text = "Reward in " + std::to_string(seconds) + " s - closing now skips it";
    else
      hint->text = "Watch to the end for your reward: " + std::to_string(seconds) + " s";
  }
  if (GameObject* close = close_.get(); close && close->activeSelf() != closable_) close->SetActive(closable_);
}

void TestAdScreen::Update() {
  if (finished_) return;
  Refresh(Engine::Get().realtime() - start_);
  if (closable_ &&
      (Input::Unheld::GetKeyDown(KeyCode::Escape) || Input::Unheld::GetGamepadButtonDown(GamepadButton::B)))
    Close();
}

void TestAdScreen::Close() {
  if (finished_ || !closable_) return;
  Finish();
  Destroy(gameObject());
}

void TestAdScreen::Finish() {
  finished_ = true;
  AudioListener::pause = previousPause_;
  Log::Info("Ads: the test ad of \"{}\" closed{}", options_.unit,
            options_.rewarded ? (complete_ ? " after its countdown" : ", skipped") : "");
  AdNetwork::Get().OnAdClosed(options_.unit, watchedToEnd());
}

void TestAdScreen::OnDestroy() {
  // Torn down without a close (the engine shutting down): the sound and the network are given back.
  if (!finished_) Finish();
  // Given back only now, at the end of the frame, so the key that closed the ad does not reach them too.
  for (const Ref<FocusNavigator>& navigator : heldNavigators_)
    if (FocusNavigator* n = navigator.get()) n->SetEnabled(true);
  hold_.Release();
}

}  // namespace engine
