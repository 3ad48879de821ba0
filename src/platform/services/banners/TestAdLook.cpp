/*
 * Builds the pieces of a test ad's screen: a root object with a canvas, a styled panel on an
 * object the caller supplies, and text labels placed as children of a parent. Each function
 * returns a reference to the new part, so callers can go on setting its fields.
 */
#include "platform/services/banners/TestAdLook.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"

namespace engine::testads {

GameObject& MakeCanvasObject(const std::string& name, int sortingOrder) {
  GameObject& object = Engine::Get().activeScene().CreateObject(name);
  DontDestroyOnLoad(object);
  object.AddComponent<Canvas>()->sortingOrder = sortingOrder;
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
  // Made in the parent's scene rather than the active one, so the label stays with its parent
  // whichever scene is active.
  GameObject& object = parent.scene().CreateObject(name, &parent.transform());
  object.AddComponent<RectTransform>()->Anchor(anchor, size, position);
  auto* label = object.AddComponent<Text>(text);
  label->font = title ? FontFace::Title : FontFace::Body;
  label->fontSize = fontSize;
  label->color = title ? Color::white() : Color::Hex(0xC9D6EA);
  // Taps pass the text by and reach what lies under it, such as a panel.
  label->raycastTarget = false;
  if (title) {
    label->shadow = true;
    label->shadowOffset = {0, -3};
    label->shadowColor = Color{0, 0, 0, 0.5f};
  }
  return *label;
}

}  // namespace engine::testads
