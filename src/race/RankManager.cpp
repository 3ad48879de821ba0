/*
 * Turns racer entries into the text rows of the ranking panel and finds the images that belong to
 * each row. InsertNamesInTextField fills the rows from the race tracker's list; after that each
 * SetRank call stores one racer's entry, sorts all entries and rewrites the rows. The image
 * lookups are cached per row, apart from the standings.
 */
#include "race/RankManager.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "race/BikeController.hpp"
#include "race/BikerDetails.hpp"
#include "race/RaceManager.hpp"

namespace game {

void RankManager::Awake() { instance = this; }

std::string RankManager::RowText(std::size_t k, const std::string& name) {
  return std::to_string(k + 1) + " . " + name;
}

void RankManager::InsertNamesInTextField() {
  RaceManager* race = RaceManager::_instance.get();
  if (!race) return;
  for (std::size_t k = 0; k < race->allRacers.size() && k < txtRanks.size(); ++k) {
    engine::Text* row = txtRanks[k].get();
    BikeController* bike = race->allRacers[k].get();
    // A missing text or bike leaves its row as it is; the later racers keep their own row numbers.
    if (!row || !bike) continue;
    // The rider's shown name; a bike without a racer record shows its object's name.
    const BikerDetails* details = bike->gameObject()->GetComponent<BikerDetails>();
    row->text = RowText(k, details && !details->name.empty() ? details->name : bike->gameObject()->name);
    // And its portrait, so the rows look right before the first standings update.
    if (engine::Image* icon = RowIcon(k); icon && details && details->icon) icon->sprite = details->icon;
  }
}

// The sort done last decides first: distance is the main key, targetDistance breaks its ties, and
// the stored order breaks the rest. With (distance, targetDistance) A (5, 2), B (3, 9) and C (5,
// 1), the first sort gives C, A, B and the second B, C, A. Swapping the two sorts would make
// targetDistance the main key.
std::vector<Player> RankManager::Standings() const {
  std::vector<Player> order;
  order.reserve(players.size());
  for (const auto& entry : players) order.push_back(entry.second);
  std::stable_sort(order.begin(), order.end(),
                   [](const Player& a, const Player& b) { return a.targetDistance < b.targetDistance; });
  std::stable_sort(order.begin(), order.end(), [](const Player& a, const Player& b) { return a.distance < b.distance; });
  return order;
}

void RankManager::SetRank(const Player& player) {
  // A known name is updated in place, which keeps its position for ties; a new name goes to the
  // end.
  auto it = std::find_if(players.begin(), players.end(), [&](const auto& e) { return e.first == player.name; });
  if (it != players.end())
    it->second = player;
  else
    players.emplace_back(player.name, player);

  const std::vector<Player> order = Standings();
  // Rows beyond the scene's last one are not written; the scene gives one row per racer.
  for (std::size_t i = 0; i < order.size() && i < txtRanks.size(); ++i)
    if (engine::Text* row = txtRanks[i].get()) row->text = RowText(i, order[i].name);
}

// Returns empty references for a row that is out of range or has no text. Otherwise the result
// points into rowParts_, which a later call may resize, so read it at once and don't hold on to
// it.
const RankManager::RowParts& RankManager::Parts(std::size_t k) const {
  static const RowParts kNone;
  engine::Text* row = k < txtRanks.size() ? txtRanks[k].get() : nullptr;
  if (!row) return kNone;
  if (rowParts_.size() < txtRanks.size()) rowParts_.resize(txtRanks.size());
  RowParts& parts = rowParts_[k];
  // Reused only when both images were found; a row lacking one is searched again on each call.
  if (parts.row == row && parts.background && parts.icon) return parts;
  parts.row = row;
  engine::GameObject* holder = row->gameObject()->parentObject();
  parts.background = holder ? holder->GetComponent<engine::Image>() : nullptr;
  parts.icon = holder && holder->transform().childCount() >= 2
                   ? holder->transform().GetChild(1)->gameObject().GetComponent<engine::Image>()
                   : nullptr;
  return parts;
}

engine::Image* RankManager::RowBackground(std::size_t k) const { return Parts(k).background.get(); }

engine::Image* RankManager::RowIcon(std::size_t k) const { return Parts(k).icon.get(); }

}  // namespace game
