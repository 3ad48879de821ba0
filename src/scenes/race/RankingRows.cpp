#include <fmt/format.h>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "race/GameManager.hpp"
#include "race/RaceManager.hpp"
#include "race/RankManager.hpp"
#include "race/SlotsHolder.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

namespace {

// Six rows in two columns of three, down the first column first, so the panel stays above the riders'
// name labels even in a six-racer race.
constexpr int kRows = 6;
constexpr int kRowsPerColumn = 3;
constexpr float kRowWidth = 300;
constexpr float kRowHeight = 52;
constexpr float kRowGap = 6;
constexpr float kColumnGap = 10;
constexpr float kPanelWidth = 2 * kRowWidth + kColumnGap;
constexpr float kBelowTopBar = 236;
// The rider creation slides the rows sideways by race size (local x -161 or 134); at -161 they sit on the
// left safe margin, so the holder's origin is that far in.
constexpr float kHomeX = -161;
constexpr float kHolderX = kSafeMargin - kHomeX + kPanelWidth / 2;

engine::GameObject& Row(engine::GameObject& rows, int k, RankManager& ranks, SlotsHolder& slots) {
  const float top = -static_cast<float>(k % kRowsPerColumn) * (kRowHeight + kRowGap);
  const float left = static_cast<float>(k / kRowsPerColumn) * (kRowWidth + kColumnGap);
  engine::GameObject& row =
      Box(rows, fmt::format("Slot{}", k), Place::At({0, 1}, {kRowWidth, kRowHeight}, {left, top}));
  auto* background = row.AddComponent<engine::Image>(engine::Color::black());
  background->cornerRadius = kRowHeight / 2;
  background->borderWidth = 3;
  background->borderColor = engine::Color{1, 1, 1, 0.28f};
  background->shadowColor = engine::Color{0, 0, 0, 0.3f};
  background->shadowOffset = {0, -4};
  background->raycastTarget = false;

  // Children in this order: the badge behind the icon, the icon (the row's second child), the text.
  const float iconSide = kRowHeight - 10;
  ImageBox(row, "IconBadge", Place::At({0, 0.5f}, {iconSide, iconSide}, {5, 0}), palette::kBlue, iconSide / 2)
      .shape = engine::ImageShape::Ellipse;
  engine::Image& icon = IconBox(row, "Icon", IconKind::Bike, Place::At({0, 0.5f}, {iconSide - 6, iconSide - 6}, {8, 0}));
  engine::Text& text =
      Label(row, "RankText", "", Place::Fill(iconSide + 20, 0, 18, 0),
            TextLook{.size = 32, .outline = 2, .align = engine::TextAnchor::MiddleLeft});
  ranks.txtRanks.emplace_back(&text);
  slots.slotsHolder.emplace_back(background);
  slots.slotIcons.emplace_back(&icon);
  // The two racers of the smallest race show from the start; the rider creation shows the others.
  row.SetActive(k < 2);
  return row;
}

}  // namespace

engine::GameObject& BuildRankingRows(engine::GameObject& root, GameManager& /*manager*/) {
  engine::GameObject& holder = Box(root, "RankingHolder", Place::At({0, 1}, {1, 1}, {kHolderX, 0}));
  engine::GameObject& rows = Box(holder, "slotsParent",
                                 Place::At({0.5f, 1},
                                           {kPanelWidth, kRowsPerColumn * kRowHeight + (kRowsPerColumn - 1) * kRowGap},
                                           {kHomeX, -kBelowTopBar}));
  auto* ranks = rows.AddComponent<RankManager>();
  auto* slots = rows.AddComponent<SlotsHolder>();
  for (int k = 0; k < kRows; ++k) Row(rows, k, *ranks, *slots);

  RaceManager* race = RaceManager::_instance ? RaceManager::_instance.get() : engine::GameObject::FindObjectOfType<RaceManager>();
  if (race) race->slotsParent = &rows;
  return rows;
}

}  // namespace game
