/*
 * Puts the consent question on screen and carries one answer back to the form that asked. Open
 * makes a root object with a canvas, hands it the form, switches off the game's key navigation and
 * then builds the widgets. A button press goes through Answer, which reports to the form and
 * destroys the object; OnDestroy reports a missing answer and switches the navigation back on. The
 * pointer form_ doubles as the record of whether a report is still owed: whoever reports moves it
 * out first.
 */
#include "platform/services/consent/ConsentFormScreen.hpp"

#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "platform/engine/ui/FocusNavigator.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/consent/ConsentSdk.hpp"

namespace engine {
namespace {

// The palette of the SDK's test ads, so the two read as the same kind of screen.
constexpr Color kBackdrop = Color::Hex(0x070C1AF5, true);
constexpr Color kPanelTop = Color::Hex(0x14213DFF, true);
constexpr Color kPanelBottom = Color::Hex(0x0B1428FF, true);
constexpr Color kPanelBorder{1, 1, 1, 0.55f};
constexpr Color kOrange = Color::Hex(0xFF8C1A);
constexpr Color kGold = Color::Hex(0xFFC83D);
constexpr Color kMuted = Color::Hex(0x2A3A5E);
constexpr Color kSoftText = Color::Hex(0xC9D6F0);

constexpr const char* kPrivacyText =
    "Dirtline is free because of ads. With your consent, our advertising partners may use your device's "
    "advertising identifier to choose ads that suit you and to measure how they perform. If you decline, you "
    "still see ads, only less relevant ones. We never sell your personal data.";

GameObject& Box(GameObject& parent, const char* name, Vector2 anchor, Vector2 size, Vector2 position = {}) {
  GameObject& g = parent.scene().CreateObject(name, &parent.transform());
  g.AddComponent<RectTransform>()->Anchor(anchor, size, position);
  return g;
}

Text& Label(GameObject& parent, const char* name, std::string text, FontFace font, float size, Vector2 box,
            Vector2 position, Color color) {
  auto* t = Box(parent, name, {0.5f, 0.5f}, box, position).AddComponent<Text>(std::move(text));
  t->font = font;
  t->fontSize = size;
  t->color = color;
  t->raycastTarget = false;
  return *t;
}

}  // namespace

// The screen keeps a share of the form while an answer is owed, so the caller may drop its own. A
// null form or a missing engine gives false before anything is built or replaced.
bool ConsentFormScreen::Open(std::shared_ptr<ConsentForm> form) {
  Engine* engine = Engine::TryGet();
  if (!engine || !form) return false;
  // One screen at a time: an old one that was never answered still tells its own form so, through
  // OnDestroy.
  if (ConsentFormScreen* old = _instance.get()) Destroy(old->gameObject());
  GameObject& root = engine->persistentScene().CreateObject("ConsentForm");
  auto* canvas = root.AddComponent<Canvas>();
  canvas->referenceResolution = {1920, 1080};
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = kSortingOrder;
  auto* screen = root.AddComponent<ConsentFormScreen>();
  screen->form_ = std::move(form);
  screen->HoldGameNavigation();
  screen->Build();
  _instance = screen;
  return true;
}

void ConsentFormScreen::Build() {
  GameObject& root = *gameObject();
  // The buttons need an event system for their input; one made here sits on the form's root and
  // goes away with it.
  if (!EventSystem::current()) root.AddComponent<EventSystem>();

  GameObject& backdrop = root.scene().CreateObject("Backdrop", &root.transform());
  backdrop.AddComponent<RectTransform>()->Stretch();
  backdrop.AddComponent<Image>(kBackdrop);  // a raycast target: the game underneath gets no taps

  GameObject& panel = Box(root, "ConsentPanel", {0.5f, 0.5f}, {1240, 800});
  auto* body = panel.AddComponent<Image>(kPanelTop);
  body->useGradient = true;
  body->gradientBottom = kPanelBottom;
  body->cornerRadius = 36;
  body->borderWidth = 4;
  body->borderColor = kPanelBorder;
  body->shadowColor = Color{0, 0, 0, 0.5f};
  body->shadowOffset = {0, -16};
  body->shadowSpread = 20;

  GameObject& badge = Box(panel, "ConsentBadge", {0.5f, 1}, {300, 64}, {0, -70});
  auto* badgeFace = badge.AddComponent<Image>(kGold);
  badgeFace->cornerRadius = 32;
  badgeFace->raycastTarget = false;
  Label(badge, "ConsentKind", "PRIVACY", FontFace::Title, 36, {260, 52}, {0, 0}, Color::Hex(0x14213D)).bestFit = true;

  auto& title =
      Label(panel, "ConsentTitle", "Your privacy matters", FontFace::Title, 84, {1060, 110}, {0, 235}, Color::white());
  title.bestFit = true;
  title.shadow = true;
  title.shadowOffset = {0, -5};
  title.shadowColor = Color{0, 0, 0, 0.5f};
  auto& text = Label(panel, "ConsentText", kPrivacyText, FontFace::Body, 38, {1060, 300}, {0, -5}, kSoftText);
  text.lineSpacing = 1.15f;

  // Both answers share this look. Each is 480 wide and centred 280 from the middle, so they span
  // -520 to -40 and 40 to 520: a gap of 80 units, inside the panel's 620 on either side.
  const auto answer = [&](const char* name, const char* caption, Vector2 position, Color face,
                          ConsentChoice choice) -> Button& {
    GameObject& g = Box(panel, name, {0.5f, 0.5f}, {480, 120}, position);
    auto* image = g.AddComponent<Image>(face);
    image->cornerRadius = 60;
    image->borderWidth = 4;
    image->borderColor = Color{1, 1, 1, 0.8f};
    image->shadowColor = Color{0, 0, 0, 0.4f};
    image->shadowOffset = {0, -6};
    auto* button = g.AddComponent<Button>();
    // The listener holds a Ref instead of a bare pointer and checks it, so a press that arrives
    // after the screen is gone does nothing.
    button->onClick.AddListener([self = Ref<ConsentFormScreen>(this), choice] {
      if (ConsentFormScreen* s = self.get()) s->Answer(choice);
    });
    Label(g, "Caption", caption, FontFace::Title, 52, {420, 90}, {0, 2}, Color::white()).bestFit = true;
    return *button;
  };
  answer("ConsentDecline", "Decline", {-280, -270}, kMuted, ConsentChoice::Declined);
  Button& accept = answer("ConsentAccept", "Accept", {280, -270}, kOrange, ConsentChoice::Accepted);

  // After the canvas's widgets, so its ring is drawn over them. No back action: the form wants an answer.
  auto* keys = root.AddComponent<FocusNavigator>();
  keys->AddPage(panel);
  keys->SetFirstFocus(panel, accept);
}

// Switches off and remembers the navigators that are enabled now. One the game had already
// disabled is not listed, so OnDestroy does not turn it on by mistake.
void ConsentFormScreen::HoldGameNavigation() {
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

void ConsentFormScreen::Answer(ConsentChoice choice) {
  // Moving the pointer out makes the first answer final: a second press before the object goes
  // finds nothing and returns, and OnDestroy has nothing left to report.
  std::shared_ptr<ConsentForm> form = std::move(form_);
  if (!form) return;
  form->Closed(choice);
  Destroy(gameObject());
}

// Runs after an answer too; form_ is then empty and only the navigators are left to handle. Those
// destroyed in the meantime are skipped.
void ConsentFormScreen::OnDestroy() {
  // Torn down without an answer (the engine shutting down): the one who showed it still hears back.
  if (std::shared_ptr<ConsentForm> form = std::move(form_)) form->Closed(std::nullopt);
  // Given back only now, at the end of the frame, so the key that answered does not reach them too.
  for (const Ref<FocusNavigator>& navigator : heldNavigators_)
    if (FocusNavigator* n = navigator.get()) n->SetEnabled(true);
}

}  // namespace engine
