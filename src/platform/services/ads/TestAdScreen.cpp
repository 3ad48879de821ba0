#include "platform/services/ads/TestAdScreen.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.hpp"
#include "platform/engine/ScreenHold.hpp"
#include "platform/engine/audio/AudioListener.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/services/ads/AdNetwork.hpp"
#include "platform/services/testads/TestAdLook.hpp"

namespace engine {

namespace {

// Above every page, pop-up and loading screen of the game.
constexpr int kSortingOrder = 30000;

constexpr Color kBackdrop = Color::Hex(0x070C1AF5, true);
constexpr Color kHole = Color::Hex(0x101B33);  // the panel's colour where the ring sits
constexpr Color kOrange = Color::Hex(0xFF8C1A);
constexpr Color kGold = Color::Hex(0xFFC83D);
constexpr Color kTrack = Color::Hex(0x2A3A5E);

// The look's label, fitted to its box on one line.
Text& Label(GameObject& parent, const char* name, std::string text, float size, bool title, Vector2 box,
            Vector2 position) {
  Text& t = testads::AddLabel(parent, name, text, size, title, {0.5f, 0.5f}, box, position);
  t.wrap = false;
  t.bestFit = true;
  return t;
}

Image& Disc(GameObject& parent, const char* name, float diameter, Color color) {
  auto* image = testads::AddBox(parent, name, {0.5f, 0.5f}, {diameter, diameter}).AddComponent<Image>(color);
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
  GameObject& root = testads::MakeCanvasObject("TestAd", kSortingOrder);
  auto* screen = root.AddComponent<TestAdScreen>();
  screen->options_ = options;
  screen->start_ = engine->realtime();
  screen->Build();
  _instance = screen;
  screen->hold_ = ScreenHold::For(root);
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

  GameObject& panel = testads::AddBox(root, "AdPanel", {0.5f, 0.5f}, {1180, 760});
  Image& body = testads::AddPanel(panel, 36);
  body.borderWidth = 4;  // a card floating over the dimmed game: a heavier edge and shadow than a banner's
  body.shadowColor = Color{0, 0, 0, 0.5f};
  body.shadowOffset = {0, -16};
  body.shadowSpread = 20;

  GameObject& badge = testads::AddBox(panel, "AdBadge", {0.5f, 1}, {300, 64}, {0, -70});
  auto* badgeFace = badge.AddComponent<Image>(kGold);
  badgeFace->cornerRadius = 32;
  badgeFace->raycastTarget = false;
  Text& kind = Label(badge, "AdKind", options_.rewarded ? "REWARDED" : "INTERSTITIAL", 36, true, {260, 52}, {0, 0});
  kind.color = Color::Hex(0x14213D);  // dark on the gold badge
  kind.shadow = false;

  Label(panel, "AdTitle", "TEST AD", 120, true, {900, 140}, {0, 200}).shadowOffset = {0, -6};
  Label(panel, "AdUnit", options_.unit, 40, false, {1000, 56}, {0, 110});

  GameObject& ring = testads::AddBox(panel, "AdCountdown", {0.5f, 0.5f}, {240, 240}, {0, -100});
  Disc(ring, "Track", 240, kTrack);
  Image& fill = Disc(ring, "Fill", 240, options_.rewarded ? kOrange : kGold);
  fill.type = ImageType::Filled;
  fill.fillMethod = FillMethod::Radial360;
  fill.fillOrigin = 2;  // from the top
  fill.fillClockwise = false;
  ringFill_ = &fill;
  Disc(ring, "Hole", 196, kHole);
  count_ = &Label(ring, "Count", "", 96, true, {180, 120}, {0, 0});
  hint_ = &Label(panel, "AdHint", "", 40, false, {1000, 56}, {0, -290});
  hint_->font = FontFace::BodyBold;

  Button& close = testads::AddCloseButton(root, "AdClose", 128, 100);
  close.onClick.AddListener([self = Ref<TestAdScreen>(this)] {
    if (TestAdScreen* s = self.get()) s->Close();
  });
  close_ = close.gameObject();
  Refresh(0);
}

void TestAdScreen::Refresh(double elapsed) {
  const double total = options_.rewarded ? options_.countdown : options_.closeDelay;
  const double left = std::max(0.0, total - elapsed);
  // The same hair of tolerance as the count, so it never reads 0 before the close button shows.
  const bool ended = left <= 1e-9;
  complete_ = options_.rewarded && ended;
  const bool wasClosable = closable_;
  closable_ = options_.rewarded ? (complete_ || elapsed >= options_.skipDelay) : ended;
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
  // Given back only now, at the end of the frame, so the key that closed the ad does not reach the game too.
  hold_.Release();
}

}  // namespace engine
