#include "art/ui/Pulse.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Image.hpp"
#include "race/GameManager.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

namespace {

// A hint's speech bubble: a pill that catches no taps, so the control it points at stays usable.
engine::GameObject& Bubble(engine::GameObject& parent, const char* text, const char* key, Place place) {
  engine::Image& pill = ImageBox(parent, "Bubble", place, palette::kPanel, place.size.y * 0.5f);
  pill.borderWidth = 4;
  pill.borderColor = palette::kPanelBorder;
  pill.shadowColor = engine::Color{0, 0, 0, 0.3f};
  engine::Text& caption = Localize(
      Label(*pill.gameObject(), "Caption", text, Place::Fill(28, 4, 28, 0), TextLook{.size = 50, .shadow = true}), key);
  caption.wrap = true;  // a long hint takes two lines before it shrinks far
  caption.oneLineShare = 0.8f;
  caption.lineSpacing = 0.9f;
  return *pill.gameObject();
}

// An arrow pointing down at a control, breathing.
void DownArrow(engine::GameObject& parent, Place place) {
  engine::Image& arrow = IconBox(parent, "Arrow", IconKind::ArrowDown, place.Centred(), palette::kGold);
  arrow.gameObject()->AddComponent<Pulse>()->scale = 1.2f;
}

}  // namespace

engine::GameObject& BuildRaceHints(engine::GameObject& root, GameManager& manager) {
  // Over the throttle in the bottom-right corner.
  engine::GameObject& accelerate = Box(root, "accelerateUi", Place::At({1, 0}, {540, 240}, {-kSafeMargin, 330}));
  Bubble(accelerate, "HOLD TO ACCELERATE", "hint_accelerate", Place::At({0.5f, 1}, {540, 110}));
  DownArrow(accelerate, Place::At({1, 0}, {110, 110}, {-80, 0}));
  manager.accelerateUi = &accelerate;
  accelerate.SetActive(false);

  // Above the stunt button (230 px wide, its right edge 625 px from the screen's right, bottom at 300).
  engine::GameObject& stunt = Box(root, "stuntTut", Place::At({1, 0}, {420, 210}, {-625 - 115 + 210, 540}));
  Bubble(stunt, "TAP TO FLIP!", "hint_flip", Place::At({0.5f, 1}, {420, 110}));
  DownArrow(stunt, Place::At({0.5f, 0}, {100, 100}, {0, 0}));
  manager.stuntTut = &stunt;
  stunt.SetActive(false);
  return stunt;
}

}  // namespace game
