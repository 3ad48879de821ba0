/*
 * Assembles the test ads' interface from engine components. MakeCanvasObject supplies the root,
 * AddBox places children beneath it, and AddLabel and AddCloseButton build on AddBox, while
 * AddPanel dresses an object that already exists. Each helper returns a reference to what it made,
 * so callers can adjust it further.
 */
#include "platform/services/testads/TestAdLook.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"

namespace engine::testads {

GameObject& MakeCanvasObject(const std::string& name, int sortingOrder) {
  GameObject& object = Engine::Get().persistentScene().CreateObject(name);
  object.AddComponent<Canvas>()->sortingOrder = sortingOrder;
  return object;
}

GameObject& AddBox(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 position) {
  // The child is created in its parent's scene, so parts under a canvas object land in the
  // persistent scene along with it.
  GameObject& object = parent.scene().CreateObject(name, &parent.transform());
  object.AddComponent<RectTransform>()->Anchor(anchor, size, position);
  return object;
}

Image& AddPanel(GameObject& object, float cornerRadius) {
  auto* panel = object.AddComponent<Image>(Color::Hex(0x14213DF2, true));
  panel->useGradient = true;
  panel->gradientBottom = Color::Hex(0x0B1428F2, true);
  panel->cornerRadius = cornerRadius;
  panel->borderWidth = 3;
  panel->borderColor = Color{1, 1, 1, 0.75f};
  panel->shadowColor = Color{0, 0, 0, 0.35f};
  panel->shadowOffset = {0, -6};
  return *panel;
}

Text& AddLabel(GameObject& parent, const std::string& name, const std::string& text, float fontSize, bool title,
               Vector2 anchor, Vector2 size, Vector2 position) {
  auto* label = AddBox(parent, name, anchor, size, position).AddComponent<Text>(text);
  label->font = title ? FontFace::Title : FontFace::Body;
  label->fontSize = fontSize;
  label->color = title ? Color::white() : kSoftText;
  // Labels stay out of pointer hits. The "X" of the close button is as large as the button itself
  // and would otherwise lie over the face that should take the press.
  label->raycastTarget = false;
  if (title) {
    label->shadow = true;
    label->shadowOffset = {0, -3};
    label->shadowColor = Color{0, 0, 0, 0.5f};
  }
  return *label;
}

Button& AddCloseButton(GameObject& parent, const std::string& name, float diameter, float inset) {
  // The anchor is the parent's top-right corner, so the inset is negated to move inwards: an inset
  // of 20 gives an offset of (-20, -20).
  GameObject& close = AddBox(parent, name, {1, 1}, {diameter, diameter}, {-inset, -inset});
  auto* face = close.AddComponent<Image>(Color::Hex(0xF2513C));
  face->shape = ImageShape::Ellipse;
  face->useGradient = true;
  face->gradientBottom = Color::Hex(0xE8402E);
  face->borderWidth = 4;
  face->borderColor = Color::white();
  face->shadowColor = Color{0, 0, 0, 0.4f};
  face->shadowOffset = {0, -6};
  auto* button = close.AddComponent<Button>();
  // The letter scales with the button: a diameter of 80 gives a font size of 40.
  AddLabel(close, "X", "X", diameter / 2, true, {0.5f, 0.5f}, {diameter, diameter});
  // The button starts out inactive, so the caller must activate its object once closing is
  // allowed.
  close.SetActive(false);
  return *button;
}

}  // namespace engine::testads
