/*
 * Turns short layout calls into engine objects with the game's look already set. Helpers that take
 * a parent create their object through Box, which copies a Place onto a RectTransform, then add
 * components and return a reference the caller can adjust further. Button and RoundButton build
 * the face first, put caption and icon on it, and finish with WireClick. Localize and
 * LocalizeFormat attach an event that rewrites a label's text later, and IconCaption then
 * recentres a caption that has an icon beside it. The kit itself stores nothing between calls: the
 * state lives in the created objects.
 */
#include "scenes/kit/UiKit.hpp"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "art/ui/ArtImage.hpp"
#include "art/ui/PopIn.hpp"
#include "menu/AudioClipManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/localization/LocalizeStringEvent.hpp"
#include "scenes/kit/IconCaption.hpp"

namespace game::kit {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// Alpha is left alone, so a translucent colour stays as translucent when darkened.
Color Shade(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }
// The mix with white also moves alpha towards 1, so the original alpha is put back afterwards.
Color Tint(Color c, float towardsWhite) { return Color::Lerp(c, Color::white(), towardsWhite).WithAlpha(c.a); }

// The meaning of size depends on the anchors. Where they coincide it is the box's own size; where
// they are apart it is added to the span between them, which is why Fill and the strips pass
// negative values.
void Apply(engine::RectTransform& rt, const Place& p) {
  rt.anchorMin = p.anchorMin;
  rt.anchorMax = p.anchorMax;
  rt.pivot = p.pivot;
  rt.anchoredPosition = p.position;
  rt.sizeDelta = p.size;
}

// The face colour of each button style.
Color FaceOf(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary:
      return palette::kOrange;
    case ButtonStyle::Secondary:
      return palette::kBlue;
    case ButtonStyle::Danger:
      return palette::kRed;
    case ButtonStyle::Disabled:
      return palette::kGrey;
    case ButtonStyle::Icon:
      return Color::Hex(0x1B2A4ACC, true);
  }
  return palette::kOrange;
}

// Caption shadow: a darker shade of the face, so the letters look pressed into it.
Color CaptionShadowOf(Color face) { return Shade(face, 0.45f).WithAlpha(0.8f); }

// A button's caption: one line, or two where a long word pair would otherwise shrink too far.
engine::Text& CaptionLabel(GameObject& content, const std::string& label, Place place, TextLook look) {
  engine::Text& text = Label(content, "Label", label, place, look);
  // Label switches wrapping off for the title font, so this has to come after that call.
  text.wrap = true;
  text.oneLineShare = 0.8f;
  text.lineSpacing = 0.9f;
  return text;
}

// Handles four cases: neither label nor icon adds nothing, an icon alone is centred, a caption
// alone fills the face with side insets of 24, and both together become an IconCaption group. The
// size passed in is the face without its lip.
void AddCaptionAndIcon(GameObject& content, const std::string& label, IconKind icon, Vector2 size, Color face) {
  float h = size.y;
  if (label.empty()) {
    if (icon == IconKind::None) return;
    // Uses 56% of the shorter side: a 120 x 120 icon button has a 120 x 112 face, so the icon is
    // about 63 high and its width follows its aspect.
    float side = std::min(size.x, h) * 0.56f;
    IconBox(content, "Icon", icon, Place::Centre({side * IconArt::Aspect(icon), side}));
    return;
  }
  // A 120 high button with a 14 lip leaves 106, which gives a size of about 46.6. The upper limit
  // of 64 takes over from a face height of about 145.
  float fontSize = std::clamp(h * 0.44f, 30.0f, 64.0f);
  TextLook look{.font = engine::FontFace::Title, .size = fontSize, .shadow = true};
  if (icon == IconKind::None) {
    auto& text = CaptionLabel(content, label, Place::Fill(24, 0, 24, 0), look);
    text.shadowOffset = {0, -4};
    text.shadowColor = CaptionShadowOf(face);
    return;
  }
  // Icon and caption centred together as one group, laid out again whenever the caption changes.
  auto& text = CaptionLabel(content, label, Place::Centre({10, h}), look);
  text.shadowOffset = {0, -4};
  text.shadowColor = CaptionShadowOf(face);
  const float iconSide = h * 0.5f;
  engine::Image& picture = IconBox(content, "Icon", icon, Place::Centre({iconSide, iconSide}));
  auto* group = content.AddComponent<IconCaption>();
  group->caption = &text;
  group->captionRect = text.gameObject()->GetComponent<engine::RectTransform>();
  group->iconRect = picture.gameObject()->GetComponent<engine::RectTransform>();
  group->face = {size.x, h};
  group->iconSide = iconSide;
  group->gap = h * 0.14f;
  // Comes after every field is set, because Layout returns at once without a caption and measures
  // with the values above. It also replaces the provisional caption width of 10.
  group->Layout();
}

// The sound's listener is added ahead of the caller's action. An empty onClick is skipped, since
// calling an empty std::function throws.
void WireClick(engine::Button& button, ClickSound click, std::function<void()> onClick) {
  button.pressedScale = 0.92f;
  button.onClick.AddListener([click] { PlayClick(click); });
  if (onClick) button.onClick.AddListener(std::move(onClick));
}

}  // namespace

// ---------------------------------------------------------------- places

Place Place::At(Vector2 anchor, Vector2 size, Vector2 offset) { return Place{anchor, anchor, anchor, offset, size}; }

Place Place::Centre(Vector2 size, Vector2 offset) {
  return Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size};
}

// Unequal insets move the centre by half their difference: Fill(122, 58, 24, 10) gives position
// (49, 24) and size (-146, -68).
Place Place::Fill(float left, float bottom, float right, float top) {
  // Offsets from both corners: the box spans the parent less the insets.
  return Place{
      {0, 0}, {1, 1}, {0.5f, 0.5f}, {(left - right) * 0.5f, (bottom - top) * 0.5f}, {-(left + right), -(bottom + top)}};
}

// The pivot is on the top edge and y grows upwards, so the distance from the top is negated.
// TopStrip(126, 14, 14) gives position (0, -14) and size (-28, 126), ending 140 below the parent's
// top.
Place Place::TopStrip(float height, float inset, float fromTop) {
  return Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -fromTop}, {-2 * inset, height}};
}

Place Place::BottomStrip(float height, float inset, float fromBottom) {
  return Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, fromBottom}, {-2 * inset, height}};
}

// Shifts the position by the distance the pivot travels, so the box does not move: At({0, 1},
// {200, 100}, {48, -48}) goes from (48, -48) to (148, -98). This needs a true size on any axis
// whose pivot changes. The factories above keep to that, as their stretched axes already have a
// pivot of 0.5.
Place Place::Centred() const {
  Place p = *this;
  p.position += Vector2{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
  p.pivot = {0.5f, 0.5f};
  return p;
}

// ---------------------------------------------------------------- structure

GameObject& Box(GameObject& parent, std::string name, Place place) {
  // The scene comes from the parent, so a box cannot end up in a different scene from the object
  // it hangs under.
  GameObject& g = parent.scene().CreateObject(std::move(name), &parent.transform());
  Apply(*g.AddComponent<engine::RectTransform>(), place);
  return g;
}

engine::Canvas& MakeCanvas(engine::Scene& scene, std::string name, int sortingOrder) {
  GameObject& g = scene.CreateObject(std::move(name));
  auto* canvas = g.AddComponent<engine::Canvas>();
  canvas->referenceResolution = {1920, 1080};
  canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
  canvas->matchWidthOrHeight = 0.5f;
  // The pages are laid out for 16:9; from 4:3 to 21:9 the whole of that box stays on screen.
  canvas->screenMatchMode = engine::CanvasScreenMatchMode::Expand;
  canvas->sortingOrder = sortingOrder;
  return *canvas;
}

// Creates the object only after the walk has finished, so the scene's objects are not added to
// while they are being visited. A second call finds the first one's EventSystem and adds nothing.
void EnsureEventSystem(engine::Scene& scene) {
  bool found = false;
  scene.ForEachObject([&](GameObject& g) {
    if (g.GetComponent<engine::EventSystem>()) found = true;
  });
  if (!found) scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
}

GameObject& Panel(GameObject& parent, std::string name, Place place, PanelStyle style) {
  GameObject& panel = Box(parent, std::move(name), place);
  auto* body = panel.AddComponent<engine::Image>(style.opaque ? palette::kPanel.WithAlpha(1) : palette::kPanel);
  body->cornerRadius = 28;
  body->borderWidth = 4;
  body->borderColor = palette::kPanelBorder;
  body->shadowColor = Color{0, 0, 0, 0.4f};
  body->shadowOffset = {0, -14};
  body->shadowSpread = 18;
  if (!style.title.empty()) {
    // The strip is 140 - 14 = 126 tall and starts 14 down, so it ends exactly at kHeaderHeight,
    // where content may begin.
    GameObject& header = Box(panel, "Header", Place::TopStrip(kHeaderHeight - 14, 14, 14));
    auto* strip = header.AddComponent<engine::Image>(Tint(style.header, 0.12f));
    strip->useGradient = true;
    strip->gradientBottom = Shade(style.header, 0.86f);
    strip->cornerRadius = 20;
    strip->bottomEdge = 6;
    strip->bottomEdgeColor = Shade(style.header, 0.6f);
    strip->raycastTarget = false;
    // The bottom inset of 8 keeps the title off the strip's 6 high lower edge.
    auto& title = Title(header, "Title", style.title, Place::Fill(32, 8, 32, 0), style.titleSize);
    title.shadowColor = CaptionShadowOf(style.header);
    // Without a key the title stays as given, in upper case; with one, the table's text is shown
    // as it is written there.
    if (!style.titleKey.empty()) Localize(title, style.titleKey);
  }
  if (style.popIn) panel.AddComponent<PopIn>();
  return panel;
}

GameObject& Modal(GameObject& parent, std::string name) {
  GameObject& dim = Box(parent, std::move(name), Place::Fill());
  dim.AddComponent<engine::Image>(palette::kDim);  // a raycast target: taps stop here
  return dim;
}

// ---------------------------------------------------------------- buttons

engine::Button& Button(GameObject& parent, std::string name, std::string label, ButtonStyle style, Place place,
                       ClickSound click, std::function<void()> onClick, IconKind icon) {
  // The size is read as real pixels here and below, so the place needs coinciding anchors. The
  // negative size of a Fill place would be raised to 120 and no longer act as insets.
  place.size = {std::max(place.size.x, kMinTouch), std::max(place.size.y, kMinTouch)};
  GameObject& g = Box(parent, std::move(name), place);
  Color base = FaceOf(style);
  auto* face = g.AddComponent<engine::Image>(style == ButtonStyle::Icon ? base : Tint(base, 0.2f));
  float edge = style == ButtonStyle::Icon ? 8.0f : 14.0f;
  face->cornerRadius = std::min(34.0f, place.size.y * 0.3f);
  face->useGradient = style != ButtonStyle::Icon;
  face->gradientBottom = base;
  face->bottomEdge = edge;
  face->bottomEdgeColor = style == ButtonStyle::Icon ? Color::Hex(0x070C1AE6, true) : Shade(base, 0.66f);
  face->shadowColor = Color{0, 0, 0, 0.3f};
  face->shadowOffset = {0, -6};
  if (style == ButtonStyle::Icon) {
    face->borderWidth = 4;
    face->borderColor = palette::kPanelBorder;
  }
  // The content box stops above the lip, so caption and icon centre on the visible face and not on
  // the whole button. The size handed on below subtracts the same edge and has to stay in step
  // with it.
  GameObject& content = Box(g, "Content", Place::Fill(0, edge, 0, 0));
  AddCaptionAndIcon(content, Upper(std::move(label)), icon, {place.size.x, place.size.y - edge}, base);
  auto* button = g.AddComponent<engine::Button>();
  button->targetGraphic = face;
  WireClick(*button, click, std::move(onClick));
  return *button;
}

engine::Button& RoundButton(GameObject& parent, std::string name, std::string label, Place place, Color faceColor,
                            ClickSound click, std::function<void()> onClick, IconKind icon) {
  // A round button needs equal sides, so the longest of width, height and kMinTouch is used for
  // both: 150 x 90 becomes 150 x 150.
  float side = std::max({place.size.x, place.size.y, kMinTouch});
  place.size = {side, side};
  GameObject& g = Box(parent, std::move(name), place);
  // The object's own ellipse is the lip and the hit area; the face sits on it.
  auto* lip = g.AddComponent<engine::Image>(Shade(faceColor, 0.62f));
  lip->shape = engine::ImageShape::Ellipse;
  lip->shadowColor = Color{0, 0, 0, 0.3f};
  // For a side of 200 the lip shows 12 at the bottom and the face is 200 wide and 188 high.
  float edge = side * 0.06f;
  GameObject& faceObj = Box(g, "Face", Place::Fill(0, edge, 0, 0));
  auto* face = faceObj.AddComponent<engine::Image>(Tint(faceColor, 0.25f));
  face->shape = engine::ImageShape::Ellipse;
  face->useGradient = true;
  face->gradientBottom = faceColor;
  face->borderWidth = 6;
  face->borderColor = Color{1, 1, 1, 0.85f};
  // Leaves the tap to the lip beneath, which covers the full button and carries the Button
  // component.
  face->raycastTarget = false;
  float faceSide = side - edge;
  // With a caption the icon shrinks and moves up to make room. For a face height of 188 it is
  // about 79 high and raised 19, so it ends near -21, just above the label's top near -23. The
  // label is tested here before it is moved from below.
  if (icon != IconKind::None) {
    float iconSide = faceSide * (label.empty() ? 0.56f : 0.42f);
    IconBox(faceObj, "Icon", icon, Place::Centre({iconSide, iconSide}, {0, label.empty() ? 0 : faceSide * 0.1f}));
  }
  if (!label.empty()) {
    float y = icon == IconKind::None ? 0 : -faceSide * 0.24f;
    auto& text =
        Label(faceObj, "Label", Upper(std::move(label)), Place::Centre({faceSide * 0.7f, faceSide * 0.24f}, {0, y}),
              TextLook{.size = faceSide * 0.19f, .shadow = true});
    text.shadowOffset = {0, -3};
    text.shadowColor = CaptionShadowOf(faceColor);
  }
  auto* button = g.AddComponent<engine::Button>();
  // The face is the target graphic although the component sits on the lip's object, since the face
  // is the part that covers most of the button.
  button->targetGraphic = face;
  WireClick(*button, click, std::move(onClick));
  return *button;
}

// ---------------------------------------------------------------- text and pictures

engine::Text& Label(GameObject& parent, std::string name, std::string text, Place place, TextLook look) {
  GameObject& g = Box(parent, std::move(name), place);
  auto* t = g.AddComponent<engine::Text>(std::move(text));
  t->font = look.font;
  t->fontSize = look.size;
  t->color = look.color;
  t->alignment = look.align;
  t->outlineWidth = look.outline;
  t->outlineColor = palette::kInk;
  t->shadow = look.shadow;
  // Titles stay on one line and shrink; body text wraps and shrinks only when it overflows the box.
  t->wrap = look.font != engine::FontFace::Title;
  t->bestFit = look.fit;
  // Best fit may go down to 40% of the asked size, so a 48 label stops shrinking at 19.2.
  t->bestFitMinSize = look.size * 0.4f;
  // Text often lies over a button or panel; as a raycast target it would take the tap itself.
  t->raycastTarget = false;
  return *t;
}

engine::Text& Title(GameObject& parent, std::string name, std::string text, Place place, float size) {
  auto& t = Label(parent, std::move(name), Upper(std::move(text)), place,
                  TextLook{.font = engine::FontFace::Title, .size = size, .shadow = true});
  // Default shadow for a title on any background; Panel replaces the colour with a shade of its
  // header.
  t.shadowOffset = {0, -5};
  t.shadowColor = Color{0.02f, 0.05f, 0.15f, 0.6f};
  return t;
}

engine::Text& Body(GameObject& parent, std::string name, std::string text, Place place, float size) {
  auto& t = Label(parent, std::move(name), std::move(text), place,
                  TextLook{.font = engine::FontFace::Body, .size = size, .color = palette::kSoftText});
  t.lineSpacing = 1.1f;
  return t;
}

engine::Image& ImageBox(GameObject& parent, std::string name, Place place, Color color, float cornerRadius) {
  GameObject& g = Box(parent, std::move(name), place);
  auto* image = g.AddComponent<ArtImage>(color);
  image->cornerRadius = cornerRadius;
  image->raycastTarget = false;
  return *image;
}

engine::Image& IconBox(GameObject& parent, std::string name, IconKind icon, Place place, Color tint) {
  engine::Image& image = ImageBox(parent, std::move(name), place, tint);
  image.sprite = IconArt::Get(icon);
  // Callers often pass a square box, and this keeps an icon of another shape from being stretched
  // to it.
  image.preserveAspect = true;
  return image;
}

// Everything is proportioned from place.size.y, so the height must be a real one and not a
// stretched inset. At a height of 80 the coin is 88 wide and runs from -16 to 72, and the number
// starts 12 further on at 84.
engine::Text& CoinCounter(GameObject& parent, std::string name, Place place) {
  GameObject& pill = Box(parent, std::move(name), place);
  float h = place.size.y;
  auto* bg = pill.AddComponent<engine::Image>(palette::kPanel);
  bg->cornerRadius = h * 0.5f;
  bg->borderWidth = 4;
  bg->borderColor = palette::kPanelBorder;
  bg->raycastTarget = false;
  // The coin overhangs the pill's left end a little, as counters in racing games do.
  float coin = h * 1.1f;
  IconBox(pill, "CoinIcon", IconKind::Coin, Place::At({0, 0.5f}, {coin, coin}, {-h * 0.2f, 0}));
  float left = coin - h * 0.2f + 12;
  return Label(pill, "CoinText", "0", Place::Fill(left, 0, h * 0.3f, 0),
               TextLook{.size = h * 0.56f, .color = palette::kGold, .shadow = true});
}

void PlayClick(ClickSound click) {
  // Without an AudioClipManager the click is silent. The index is a bare number by now, so the
  // enum it came from must match the sound list of the scene that is running.
  if (AudioClipManager* sounds = AudioClipManager::Instance()) sounds->Play(click.index);
}

std::string Upper(std::string text) {
  // Bytes outside a to z are left as they are, so the multi-byte UTF-8 sequences of accented
  // letters come through intact but keep their case.
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Shares the path of LocalizeFormat with an empty argument list.
engine::Text& Localize(engine::Text& text, std::string key, std::string table) {
  return LocalizeFormat(text, std::move(key), {}, std::move(table));
}

engine::Text& LocalizeFormat(engine::Text& text, std::string key, std::vector<std::string> arguments,
                             std::string table) {
  engine::LocalizedString reference(std::move(table), std::move(key));
  reference.SetArguments(std::move(arguments));
  // The event lives on the text's own object, and the callback checks its Ref before writing, in
  // case the text has gone. Each call adds another event and does not replace an earlier one, so
  // bind a text once.
  text.gameObject()->AddComponent<engine::LocalizeStringEvent>(
      std::move(reference), [shown = engine::Ref<engine::Text>(&text)](const std::string& value) {
        if (shown) shown->text = value;
      });
  return text;
}

// Finds the caption by the object name "Label", which both button builders give it, and looks at
// inactive children too. A button without a caption is returned unchanged.
engine::Button& Localize(engine::Button& button, std::string key, std::string table) {
  std::vector<engine::Text*> texts;
  button.gameObject()->GetComponentsInChildren(texts, true);
  for (engine::Text* text : texts)
    if (text->gameObject()->name == "Label") {
      // Key and table are moved from here, so the loop must stop after the first match; a second
      // pass would bind moved-from strings.
      Localize(*text, std::move(key), std::move(table));
      break;
    }
  return button;
}

}  // namespace game::kit
