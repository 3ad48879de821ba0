#pragma once
// The look shared by the SDK's test ads: a canvas of their own above the game, dark rounded panels with
// a light border, and white titles, as the game's menus draw them.
#include <string>

#include "platform/engine/Math.hpp"

namespace engine {

class GameObject;
class Image;
class Text;

namespace testads {

// A root object with a canvas above every page of the game, kept across scene loads.
GameObject& MakeCanvasObject(const std::string& name, int sortingOrder);
Image& AddPanel(GameObject& object, float cornerRadius);
Text& AddLabel(GameObject& parent, const std::string& name, const std::string& text, float fontSize, bool title,
               Vector2 anchor, Vector2 size, Vector2 position = {});

}  // namespace testads
}  // namespace engine
