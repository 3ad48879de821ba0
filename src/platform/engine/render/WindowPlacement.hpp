#pragma once
// Where the game window opens: the first time at the largest 16:9 size within 85 % of the usable desktop of
// its display, centred there; later where the player left it (kept in a small JSON file in the data folder),
// as long as that place is still on a connected display. Pure rules, no SDL, so they are tested as they are.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PixelBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
  bool operator==(const PixelBox&) const = default;
};

struct DisplayArea {
  PixelBox bounds;  // the whole display in desktop coordinates
  PixelBox usable;  // without task bars and docks
};

struct WindowPlace {
  PixelBox rect;  // the windowed size and place (kept while full screen)
  int display = 0;
  bool fullScreen = false;
  bool operator==(const WindowPlace&) const = default;
};

// The largest 16:9 window within 85 % of the usable area, centred in it (never below 16 x 9).
PixelBox FitFirstWindow(const PixelBox& usable);

// The saved place when its centre still lies on a connected display and it fits that display's usable area;
// otherwise a fitted window on the display it was on (if connected) or on `fallbackDisplay`.
WindowPlace ChooseWindowPlace(const std::optional<WindowPlace>& saved, const std::vector<DisplayArea>& displays,
                              int fallbackDisplay);

// The file's text; nullopt for anything that is not a whole, sane place.
std::optional<WindowPlace> ParseWindowPlace(std::string_view text);
std::string WindowPlaceText(const WindowPlace& place);

}  // namespace engine
