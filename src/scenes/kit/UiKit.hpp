#pragma once
// The scene builders' interface kit: canvases, panels, buttons, labels, pictures and coin counters in the
// game's one look, so a builder reads like a layout. Sizes are reference pixels of the 1920 x 1080 canvas.
// Every helper creates its object active under `parent`; builders hide what must start hidden.
#include <functional>
#include <string>
#include <vector>

#include "art/ui/IconArt.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/render/TextStyle.hpp"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace engine

namespace game {
enum class InGameSounds;
enum class MenuSounds;
}  // namespace game

namespace game::kit {

inline constexpr float kSafeMargin = 48;  // from every screen edge
inline constexpr float kMinTouch = 120;   // smallest side of anything a finger must hit
// Above the bottom edge on pages that carry a banner: the adaptive banner is 100 reference pixels tall.
inline constexpr float kBannerRoom = 124;

namespace palette {
inline constexpr engine::Color kPanel = engine::Color::Hex(0x14213DE6, true);
inline constexpr engine::Color kPanelBorder{1, 1, 1, 0.75f};
inline constexpr engine::Color kOrange = engine::Color::Hex(0xFF8C1A);
inline constexpr engine::Color kBlue = engine::Color::Hex(0x2D9CDB);
inline constexpr engine::Color kRed = engine::Color::Hex(0xE04848);
inline constexpr engine::Color kGreen = engine::Color::Hex(0x35C46A);
inline constexpr engine::Color kIce = engine::Color::Hex(0x5BC0EB);
inline constexpr engine::Color kGrey = engine::Color::Hex(0x8C96A8);
inline constexpr engine::Color kGold = engine::Color::Hex(0xFFC83D);
inline constexpr engine::Color kInk = engine::Color::Hex(0x0B1226);       // outlines over the world
inline constexpr engine::Color kSoftText = engine::Color::Hex(0xC9D6F0);  // body text on panels
inline constexpr engine::Color kDim{0.02f, 0.03f, 0.08f, 0.6f};           // behind modal panels
}  // namespace palette

// Where a box sits in its parent. `At` pins the box's own corner/edge to the same point of the parent
// (pivot = anchor), so `offset` reads as a margin: At({0, 1}, size, {48, -48}) is 48 px in from the
// top-left corner. `Centre` places by the middle; `Fill` stretches over the parent with insets.
struct Place {
  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 pivot{0.5f, 0.5f};
  engine::Vector2 position;
  engine::Vector2 size{100, 100};

  static Place At(engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset = {});
  static Place Centre(engine::Vector2 size, engine::Vector2 offset = {});
  static Place Fill(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Spans the parent's width at its top or bottom edge, `height` tall, with side insets.
  static Place TopStrip(float height, float inset = 0, float fromTop = 0);
  static Place BottomStrip(float height, float inset = 0, float fromBottom = 0);
  // The same box with its pivot moved to its middle, so it turns and pulses about its centre.
  Place Centred() const;
};

// A plain box with a rect: the building block for groups.
engine::GameObject& Box(engine::GameObject& parent, std::string name, Place place);

// The root of a screen-space interface on the 1920 x 1080 reference, blending width and height.
engine::Canvas& MakeCanvas(engine::Scene& scene, std::string name, int sortingOrder);
// An EventSystem for the scene unless it already has one.
void EnsureEventSystem(engine::Scene& scene);

struct PanelStyle {
  std::string title;                      // empty: no header strip; shown in upper case
  std::string titleKey = {};              // the title's string-table key: it follows the language
  engine::Color header = palette::kBlue;  // colour of the header strip
  bool popIn = true;                      // pop in each time it is shown
  bool opaque = false;                    // no translucency: for a page that may cover another panel
  float titleSize = 72;
};
// A rounded dark panel (radius 28, 4 px light border, soft shadow) with an optional header strip and title.
engine::GameObject& Panel(engine::GameObject& parent, std::string name, Place place, PanelStyle style = {});
// Height of a panel's header strip including its inset; content goes below it.
inline constexpr float kHeaderHeight = 140;

// A full-screen dimmer that catches every tap behind it, holding a panel. Builders hide the dimmer.
engine::GameObject& Modal(engine::GameObject& parent, std::string name);

enum class ButtonStyle {
  Primary,    // orange, the action the screen is for
  Secondary,  // blue
  Danger,     // red
  Icon,       // a square translucent button with a white icon and no caption
  Disabled,   // grey, for locked things (still pressable; set interactable to refuse)
};
// The sound a button plays when pressed: an entry of the scene's sound list (AudioClipManager).
struct ClickSound {
  int index;
  constexpr ClickSound(InGameSounds sound) : index(static_cast<int>(sound)) {}
  constexpr ClickSound(MenuSounds sound) : index(static_cast<int>(sound)) {}
};

// A 3D button: face with a darker lip below, soft shadow, a caption in League Spartan and an optional
// icon left of it (or alone). Pressing shrinks and darkens it and plays `click`; then onClick runs.
// Sides shorter than kMinTouch are grown to it.
engine::Button& Button(engine::GameObject& parent, std::string name, std::string label, ButtonStyle style, Place place,
                       ClickSound click, std::function<void()> onClick, IconKind icon = IconKind::None);
// The same button with a round face (the stunt button, big icon buttons).
engine::Button& RoundButton(engine::GameObject& parent, std::string name, std::string label, Place place,
                            engine::Color face, ClickSound click, std::function<void()> onClick,
                            IconKind icon = IconKind::None);

struct TextLook {
  engine::FontFace font = engine::FontFace::Title;
  float size = 48;
  engine::Color color = engine::Color::white();
  float outline = 0;  // dark outline width; use over the world
  engine::TextAnchor align = engine::TextAnchor::MiddleCenter;
  bool shadow = false;
  bool fit = true;  // shrink to stay inside the box
};
engine::Text& Label(engine::GameObject& parent, std::string name, std::string text, Place place, TextLook look = {});
// A title: League Spartan, upper case, with a drop shadow.
engine::Text& Title(engine::GameObject& parent, std::string name, std::string text, Place place, float size = 72);
// Body text: Noto Sans, wrapped, soft white.
engine::Text& Body(engine::GameObject& parent, std::string name, std::string text, Place place, float size = 42);

// A picture or flat shape filling its box; catches no taps.
engine::Image& ImageBox(engine::GameObject& parent, std::string name, Place place, engine::Color color,
                        float cornerRadius = 0);
engine::Image& IconBox(engine::GameObject& parent, std::string name, IconKind icon, Place place,
                       engine::Color tint = engine::Color::white());

// A pill with a coin icon and a number; returns the number's label.
engine::Text& CoinCounter(engine::GameObject& parent, std::string name, Place place);

// Plays `click` when the scene has a sound list.
void PlayClick(ClickSound click);

// Upper case of the ASCII letters (titles are written in upper case).
std::string Upper(std::string text);

// Keeps `text` in the selected language: it shows `key` of `table` now and after every change of locale.
// Table texts are written as they are shown (captions in upper case).
engine::Text& Localize(engine::Text& text, std::string key, std::string table = "UI");
// Same, for an entry with "{0}", "{1}", ... filled with `arguments` in every language.
engine::Text& LocalizeFormat(engine::Text& text, std::string key, std::vector<std::string> arguments,
                             std::string table = "UI");
// The same for a kit button's caption (its "Label" text); an icon beside it moves with the caption's width.
engine::Button& Localize(engine::Button& button, std::string key, std::string table = "UI");

}  // namespace game::kit
