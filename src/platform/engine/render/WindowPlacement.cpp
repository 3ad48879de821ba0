/*
 * Decides where the game window opens and converts that place to and from JSON text. Text read by
 * ParseWindowPlace becomes a place only if its fields have the right types and the box passes
 * Sane; ChooseWindowPlace then tests the result against the connected displays and keeps it or
 * falls back to FitFirstWindow. The functions share no state, so they can be called in any order.
 */
#include "platform/engine/render/WindowPlacement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr double kShareOfDesktop = 0.85;
// Larger than any desktop; a file claiming more is not ours.
constexpr int kLargestCoordinate = 1 << 20;

// The upper limit also keeps the sums in ChooseWindowPlace, such as x + width / 2, far from int
// overflow.
bool Sane(const PixelBox& box) {
  return box.width > 0 && box.height > 0 && box.width <= kLargestCoordinate && box.height <= kLargestCoordinate &&
         std::abs(box.x) <= kLargestCoordinate && std::abs(box.y) <= kLargestCoordinate;
}

}  // namespace

PixelBox FitFirstWindow(const PixelBox& usable) {
  // The tighter side decides. A usable area of 1920 x 1040 gives min(102, 98.2), so k = 98 and the
  // window is 1568 x 882 at offset (176, 79).
  const double steps =
      std::min(kShareOfDesktop * std::max(0, usable.width) / 16.0, kShareOfDesktop * std::max(0, usable.height) / 9.0);
  const int k = std::max(1, static_cast<int>(std::floor(steps)));
  const int w = 16 * k, h = 9 * k;
  return {usable.x + (usable.width - w) / 2, usable.y + (usable.height - h) / 2, w, h};
}

WindowPlace ChooseWindowPlace(const std::optional<WindowPlace>& saved, const std::vector<DisplayArea>& displays,
                              int fallbackDisplay) {
  // The inner max keeps the upper bound at 0 when there are no displays, since clamp needs low <=
  // high.
  int fitOn = std::clamp(fallbackDisplay, 0, std::max(0, static_cast<int>(displays.size()) - 1));
  if (saved && Sane(saved->rect)) {
    const PixelBox& r = saved->rect;
    // The centre picks the display, not the saved index, because displays may be renumbered
    // between runs.
    const int cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    for (std::size_t i = 0; i < displays.size(); ++i) {
      const DisplayArea& d = displays[i];
      if (!d.bounds.Contains(cx, cy)) continue;
      if (r.width <= d.usable.width && r.height <= d.usable.height) return {r, static_cast<int>(i), saved->fullScreen};
      fitOn = static_cast<int>(i);  // the display shrank: fit again where it was
      break;
    }
  }
  if (displays.empty()) return {FitFirstWindow({0, 0, 1280, 720}), 0, false};
  return {FitFirstWindow(displays[static_cast<std::size_t>(fitOn)].usable), fitOn, saved && saved->fullScreen};
}

std::optional<WindowPlace> ParseWindowPlace(std::string_view text) {
  // With exceptions off, malformed text gives a discarded value, which is not an object and so
  // ends in nullopt.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  auto integer = [&j](const char* key) -> std::optional<int> {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    // Read wide first, so a number outside int is rejected instead of wrapped.
    const auto v = it->get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
  };
  const auto x = integer("x"), y = integer("y"), w = integer("width"), h = integer("height");
  const auto display = integer("display");
  const auto full = j.find("fullScreen");
  if (!x || !y || !w || !h || !display || *display < 0 || full == j.end() || !full->is_boolean()) return std::nullopt;
  WindowPlace place{{*x, *y, *w, *h}, *display, full->get<bool>()};
  if (!Sane(place.rect)) return std::nullopt;
  return place;
}

std::string WindowPlaceText(const WindowPlace& place) {
  const nlohmann::json j = {{"x", place.rect.x},         {"y", place.rect.y},
                            {"width", place.rect.width}, {"height", place.rect.height},
                            {"display", place.display},  {"fullScreen", place.fullScreen}};
  return j.dump(2) + "\n";
}

}  // namespace engine
