/*
 * Builds the lucky spin page: the wheel on the left, the controls on the right, and a result panel
 * and confetti that start hidden. Two components share the work: SpinWheelManager receives the
 * prize entries, the turning disc, the pointer and the sounds, while spintimer receives the
 * waiting text, the buttons and the result panel. Both hold the same spin button and the same
 * confetti object. The slice table is the single source for the disc's colours, its labels and the
 * manager's entries, which therefore share one index. Everything is wired before the page is
 * switched off and returned.
 */
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "art/ui/ConfettiBurst.hpp"
#include "art/ui/Pulse.hpp"
#include "art/ui/RewardArt.hpp"
#include "art/ui/WheelFace.hpp"
#include "career/SpinWheelManager.hpp"
#include "career/spintimer.hpp"
#include "menu/AudioClipManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/audio/AudioClip.hpp"
#include "platform/engine/audio/AudioSource.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/engine/ui/TurnAsPicture.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/menu/MenuPages.hpp"

namespace game {

using namespace kit;

namespace {

constexpr int kSpinRewardId = 9;
// The stand is a square with this side, and labels and icons sit at fractions of half of it, so
// they follow a change. The hub, the font size and the icon size are fixed numbers and do not.
constexpr float kWheelSize = 700;

// The slices in prize order (the prize of each index is fixed): label, weight, colour.
struct Slice {
  const char* text;
  // A relative weight, not a percentage: the table adds up to 117. Drawn in proportion, a weight
  // of 14 comes to about 12% and a weight of 1 to less than 1%.
  int chance;
  engine::Color color;
  const char* key = nullptr;  // a word to translate; numbers stay as they are
};
// The array's length comes from SpinWheelManager, so too many rows fail to compile, but too few
// would leave entries with a null text. The row without a prize has to stay at index kEmptySlice,
// because its cross icon is chosen by that index and not by the text.
const std::array<Slice, SpinWheelManager::kSlices> kSlices{{
    {"1000", 14, palette::kOrange},
    {"NO\nLUCK", 12, palette::kGrey, "spin_no_luck"},
    {"7500", 4, palette::kGreen},
    {"250", 14, palette::kRed},
    {"10000", 3, palette::kBlue},
    {"200", 14, engine::Color::Hex(0x9B59D0)},
    {"2500", 8, palette::kOrange},
    {"100", 14, palette::kIce},
    {"5000", 5, palette::kGreen},
    {"50", 14, palette::kRed},
    {"25000", 1, palette::kBlue},
    {"500", 14, engine::Color::Hex(0x9B59D0)},
}};

// Each call adds a source of its own, so the tick and the jingle on the stand do not share a clip.
// playOnAwake is off to keep them silent when the page is shown.
engine::AudioSource& Sound(engine::GameObject& object, const char* clip) {
  auto* source = object.AddComponent<engine::AudioSource>();
  source->clip = engine::AudioClip::Load(clip);
  source->playOnAwake = false;
  return *source;
}

// The turning disc with a label and an icon in the middle of each slice, upright when the slice is on top.
engine::GameObject& WheelDisc(engine::GameObject& parent, SpinWheelManager& wheel) {
  engine::GameObject& disc = Box(parent, "wheel", Place::Fill());
  WheelFace& face = *disc.AddComponent<WheelFace>();
  // Slices, labels and icons turn together: one picture turned, not forty shapes.
  disc.AddComponent<engine::TurnAsPicture>();
  // With twelve slices each one takes 360 / 12 = 30 degrees.
  const float sweep = 360.0f / static_cast<float>(kSlices.size());
  for (std::size_t i = 0; i < kSlices.size(); ++i) {
    const Slice& slice = kSlices[i];
    face.colors.push_back(slice.color);
    // The colour and the entry are added in the same pass, so index i means the same slice to the
    // face and to the manager. The entry keeps the untranslated text; only the label made below is
    // localised.
    wheel.items.push_back({slice.text,
                           IconArt::Get(i == SpinWheelManager::kEmptySlice ? IconKind::Close : IconKind::Coin),
                           slice.chance, slice.color});
    // Angles start at the top and grow counter-clockwise. With 30 degree slices, index 0 is
    // centred at 90 + 15 = 105, just left of the top, and index 3 at 90 + 105 = 195, on the left
    // side.
    const float centre = 90.0f + sweep * (static_cast<float>(i) + 0.5f);
    const float a = centre * std::numbers::pi_v<float> / 180.0f;
    const engine::Vector2 along{std::cos(a), std::sin(a)};
    // For a 700 wheel the radius is 350, which puts labels at 238 and icons at 147. An icon 64
    // wide then begins 115 from the centre, well outside the hub's radius of 75.
    const float labelAt = kWheelSize * 0.5f * 0.68f, iconAt = kWheelSize * 0.5f * 0.42f;
    engine::Text& label = Label(disc, "Slice" + std::to_string(i), slice.text,
                                Place::Centre({140, 84}, {along.x * labelAt, along.y * labelAt}),
                                TextLook{.size = 44, .outline = 4, .shadow = true});
    // Slice 0 is tilted by 105 - 90 = 15 degrees; when the disc turns back by those 15 degrees,
    // the slice is on top and its label reads level.
    label.gameObject()->transform().localEulerAngles.z = centre - 90.0f;
    if (slice.key) {
      // A word is wider than a number of the same letters: it keeps clear of the slices either side.
      label.gameObject()->GetComponent<engine::RectTransform>()->sizeDelta.x = 110;
      Localize(label, slice.key);
    }
    engine::Image& icon =
        ImageBox(disc, "Icon" + std::to_string(i), Place::Centre({64, 64}, {along.x * iconAt, along.y * iconAt}),
                 engine::Color::white());
    // Reads the entry pushed earlier in this pass, so the push has to come first.
    icon.sprite = wheel.items.back().icon;
    icon.preserveAspect = true;
    icon.gameObject()->transform().localEulerAngles.z = centre - 90.0f;
  }
  return disc;
}

}  // namespace

engine::GameObject& BuildSpinWheelPage(engine::GameObject& canvasRoot, spintimer*& page) {
  engine::GameObject& object = Modal(canvasRoot, "spinner");
  spintimer& timer = *object.AddComponent<spintimer>();
  page = &timer;
  engine::GameObject& panel =
      Panel(object, "Card", Place::Centre({1600, 960}),
            PanelStyle{.title = "LUCKY SPIN", .titleKey = "lucky_spin", .header = palette::kGold});

  // The wheel on the left, its pointer over the top edge.
  engine::GameObject& stand = Box(panel, "LuckyWheel", Place::At({0, 0}, {kWheelSize, kWheelSize}, {90, 50}));
  // The manager must exist before the disc, because WheelDisc fills its items. Only the disc
  // becomes wheel.wheel; the hub and the pointer are children of the stand, so turning the disc
  // leaves them still.
  SpinWheelManager& wheel = *stand.AddComponent<SpinWheelManager>();
  wheel.wheel = &WheelDisc(stand, wheel);
  engine::Image& hub = ImageBox(stand, "Hub", Place::Centre({150, 150}), palette::kInk);
  hub.shape = engine::ImageShape::Ellipse;
  hub.borderWidth = 10;
  hub.borderColor = palette::kGold;
  IconBox(*hub.gameObject(), "Star", IconKind::Star, Place::Centre({80, 80}), palette::kGold);
  // The pivot lies at 74% of the pointer's 128 height and 40 above the stand's top edge, so its
  // lower end reaches about 95 - 40 = 55 into the wheel.
  engine::Image& pointer =
      ImageBox(stand, "handle", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 0.74f}, {0, 40}, {96, 128}}, engine::Color::white());
  pointer.sprite = RewardArt::Pointer();
  wheel.handle = pointer.gameObject();
  wheel.beepAudio = &Sound(stand, "spin_tick");
  wheel.winAudio = &Sound(stand, "reward_jingle");

  // The right column: the wait, then the spin or the video for another one.
  const Place column = Place::At({1, 0}, {620, 620}, {-70, 90});
  engine::GameObject& side = Box(panel, "Controls", column);
  timer.timeText = &Label(side, "timeText", "", Place::At({0.5f, 1}, {600, 170}),
                          TextLook{.font = engine::FontFace::Body, .size = 52, .color = palette::kSoftText});
  // The 25000 is written out by hand: it matches the largest prize in kSlices but does not follow
  // a change there.
  Localize(Body(side, "Hint", "One free spin every day. Spin the wheel and win up to 25000 coins!",
                Place::At({0.5f, 1}, {600, 160}, {0, -180}), 38),
           "spin_hint");
  engine::Button& spin = Localize(
      Button(side, "OnSpinButtonClick", "SPIN", ButtonStyle::Primary, Place::At({0.5f, 0}, {440, 150}, {0, 40}),
             MenuSounds::Button, OnLive(wheel, &SpinWheelManager::OnSpinButtonClick)),
      "spin");
  // Both components get the same object, so a change either of them makes to the button is also
  // seen by the other.
  timer.spinButton = spin.gameObject();
  wheel.startButton = spin.gameObject();
  engine::Image& arrow =
      IconBox(side, "arrow", IconKind::Arrow, Place::At({0, 0}, {100, 100}, {-40, 65}).Centred(), palette::kGold);
  arrow.gameObject()->AddComponent<Pulse>()->scale = 1.15f;
  timer.arrow = arrow.gameObject();
  // This button takes exactly the place of the spin button, so the two must not show together;
  // spintimer holds both. A click only asks for the video and starts no spin itself.
  engine::Button& more =
      Localize(Button(
                   side, "watchtospin", "FREE SPIN", ButtonStyle::Secondary, Place::At({0.5f, 0}, {440, 150}, {0, 40}),
                   MenuSounds::Button, [] { AskRewardedAd(kSpinRewardId); }, IconKind::Video),
               "free_spin");
  timer.watchadforspin = more.gameObject();

  // The result over the panel.
  engine::GameObject& congrats = Modal(object, "congratspanel");
  engine::GameObject& card =
      Panel(congrats, "Card", Place::Centre({900, 680}),
            PanelStyle{.title = "SPIN RESULT", .titleKey = "spin_result", .header = palette::kGreen});
  IconBox(card, "Coin", IconKind::Coin, Place::At({0.5f, 1}, {140, 140}, {0, -kHeaderHeight - 24}));
  timer.coinstext = &Label(card, "coinstext", "", Place::At({0.5f, 1}, {800, 140}, {0, -kHeaderHeight - 180}),
                           TextLook{.size = 84, .color = palette::kGold, .shadow = true});
  // Both buttons that leave the page, Collect and the cross, are given this same list. The result
  // panel is in it beside the page because it has an active state of its own.
  const std::vector<engine::Ref<engine::GameObject>> closing{&congrats, &object};
  Localize(Button(card, "soundmainmenu", "COLLECT", ButtonStyle::Primary, Place::At({0.5f, 0}, {420, 140}, {0, 36}),
                  MenuSounds::Button, OnLive(timer, &spintimer::soundmainmenu, closing)),
           "collect");
  timer.congratspanel = &congrats;

  // Leaving without a spin; hidden until the first spin of the install has ended.
  engine::Button& back = Button(panel, "back_btn", "", ButtonStyle::Icon, Place::At({1, 1}, {120, 120}, {-10, -10}),
                                MenuSounds::Button, OnLive(timer, &spintimer::back_btn, closing), IconKind::Close);
  // Two fields of the timer refer to this one object, so switching either of them switches the
  // same button.
  timer.backbtn = back.gameObject();
  timer.backbutton = back.gameObject();

  engine::GameObject& confetti = Box(object, "confetti", Place::Fill());
  confetti.AddComponent<ConfettiBurst>();
  timer.confetti = &confetti;
  wheel.happyParticle = &confetti;

  // The result panel and the confetti are switched off separately, so that activating the page
  // later does not bring them up with it.
  congrats.SetActive(false);
  confetti.SetActive(false);
  object.SetActive(false);
  return object;
}

}  // namespace game
