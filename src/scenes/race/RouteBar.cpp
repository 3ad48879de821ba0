#include <fmt/format.h>

#include "art/ui/FillToMarker.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Image.hpp"
#include "race/GameManager.hpp"
#include "race/RouteMap.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

namespace {

constexpr int kAiMarkers = 5;
constexpr float kBarLeft = 790;  // right of the level badge and the coin counter
constexpr float kBarWidth = 900;
constexpr float kBarHeight = 120;
constexpr float kTrackHeight = 20;
constexpr float kEndInset = 26;  // the end marks sit this far inside the track's ends

constexpr engine::Color kRider[kAiMarkers] = {
    engine::Color::Hex(0x2D9CDB), engine::Color::Hex(0xE04848), engine::Color::Hex(0x9B59D0),
    engine::Color::Hex(0x35C46A), engine::Color::Hex(0xF2C94C)};

engine::Image& Disc(engine::GameObject& parent, std::string name, float side, engine::Color face, float border) {
  engine::Image& disc = ImageBox(parent, std::move(name), Place::Centre({side, side}), face, side / 2);
  disc.shape = engine::ImageShape::Ellipse;
  disc.borderWidth = border;
  disc.borderColor = engine::Color::white();
  disc.shadowColor = engine::Color{0, 0, 0, 0.35f};
  disc.shadowOffset = {0, -4};
  disc.shadowSpread = 6;
  return disc;
}

// A rider's marker: a disc in the rider's colour with a bike on it, standing on the track's start mark. Its
// pivot is its middle: the route map places the pivot.
engine::GameObject& Marker(engine::GameObject& bar, std::string name, float side, engine::Color face) {
  engine::GameObject& marker = Box(bar, std::move(name), Place::At({0, 0.5f}, {side, side}, {kEndInset - side / 2, 0}).Centred());
  Disc(marker, "Disc", side, face, side > 60 ? 5 : 4);
  IconBox(marker, "Bike", IconKind::Bike, Place::Centre({side * 0.62f, side * 0.62f}));
  return marker;
}

// The checkered flag at the finish: a pole and a 3 x 3 board.
void FinishFlag(engine::GameObject& mark) {
  ImageBox(mark, "Pole", Place::At({0, 0}, {6, 62}, {4, 0}), engine::Color::white(), 3);
  engine::GameObject& board = Box(mark, "Board", Place::At({0, 1}, {36, 30}, {10, 0}));
  board.AddComponent<engine::Image>(palette::kInk)->raycastTarget = false;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      if ((row + col) % 2 == 0)
        ImageBox(board, fmt::format("Square{}{}", row, col), Place::At({0, 1}, {12, 10}, {col * 12.0f, -row * 10.0f}),
                 engine::Color::white());
}

}  // namespace

engine::GameObject& BuildRouteBar(engine::GameObject& root, GameManager& manager) {
  // In the top bar, so it leaves the screen with it at the finish.
  engine::GameObject& parent = manager.topBarUI ? *manager.topBarUI : root;
  engine::GameObject& bar = Box(parent, "RouteMap", Place::At({0, 1}, {kBarWidth, kBarHeight}, {kBarLeft, -kSafeMargin}));
  auto* map = bar.AddComponent<RouteMap>();

  engine::Image& track =
      ImageBox(bar, "Track", Place::At({0, 0.5f}, {kBarWidth, kTrackHeight}), palette::kPanel, kTrackHeight / 2);
  track.borderWidth = 3;
  track.borderColor = palette::kPanelBorder;
  track.shadowColor = engine::Color{0, 0, 0, 0.3f};
  // The part already ridden, in the player's colour.
  engine::Image& ridden = ImageBox(bar, "Ridden", Place::At({0, 0.5f}, {kBarWidth - 8, kTrackHeight - 8}, {4, 0}),
                                   palette::kOrange, (kTrackHeight - 8) / 2);
  ridden.type = engine::ImageType::Filled;
  ridden.fillMethod = engine::FillMethod::Horizontal;
  ridden.fillAmount = 0;
  auto* fill = ridden.gameObject()->AddComponent<FillToMarker>();
  // Dashes along the track read as a road.
  for (int i = 1; i < 12; ++i)
    ImageBox(bar, fmt::format("Dash{}", i), Place::At({0, 0.5f}, {26, 4}, {i * kBarWidth / 12 - 13, 0}),
             engine::Color{1, 1, 1, 0.35f}, 2);

  engine::GameObject& start = Box(bar, "Bar_Start", Place::At({0, 0.5f}, {2, 2}, {kEndInset - 1, 0}).Centred());
  Disc(start, "Dot", 26, palette::kGreen, 3);
  engine::GameObject& finish = Box(bar, "Bar_Finish", Place::At({1, 0.5f}, {2, 2}, {-kEndInset + 1, 0}).Centred());
  FinishFlag(Box(finish, "Flag", Place::At({0.5f, 0}, {50, 62}, {19, 0})));

  map->Bar_Start = &start;
  map->Bar_Finish = &finish;
  for (int i = 0; i < kAiMarkers; ++i) {
    engine::GameObject& marker = Marker(bar, fmt::format("Bar_AI_car_1_{}", i), 52, kRider[i]);
    marker.SetActive(false);  // shown per computer rider once they exist
    map->Bar_AI_car_1.emplace_back(&marker);
  }
  // Last, so the player's marker rides over the others; found by its name.
  fill->marker = &Marker(bar, "Player_Car_Map", 70, palette::kOrange);
  return bar;
}

}  // namespace game
