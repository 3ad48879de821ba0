#pragma once
// The one look of the SDKs' test ads (banners, the app-open ad, the full-screen interstitial and rewarded
// ad): a canvas of their own above the game, dark rounded panels with a light border, white titles and
// soft body text, and a round red close button, as the game's menus draw them.
#include <string>

#include "platform/engine/Math.hpp"

namespace engine {

class Button;
class GameObject;
class Image;
class Text;

namespace testads {

inline constexpr Color kSoftText = Color::Hex(0xC9D6EA);

// A root object with a canvas above every page of the game, kept across scene loads.
GameObject& MakeCanvasObject(const std::string& name, int sortingOrder);
// A child laid out by its anchor, size and offset.
GameObject& AddBox(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 position = {});
Image& AddPanel(GameObject& object, float cornerRadius);
Text& AddLabel(GameObject& parent, const std::string& name, const std::string& text, float fontSize, bool title,
               Vector2 anchor, Vector2 size, Vector2 position = {});
// The round "X" in the top-right corner, `inset` from it; hidden until the ad may be closed.
Button& AddCloseButton(GameObject& parent, const std::string& name, float diameter, float inset);

}  // namespace testads
}  // namespace engine
