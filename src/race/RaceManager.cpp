/*
 * Starts the race and keeps the live standings on screen. InsertAllRacersInList sets up the rider
 * list and myPlayer; StartRace gives the bikes their controls, gathers the BikerDetails and sets
 * CheckRankingUpdate repeating every half second. Each check feeds the distances to RankManager,
 * then sets the row icons and the player's row colour from the resulting order. Until myPlayer is
 * set, the standings update but no row is highlighted.
 */
#include "race/RaceManager.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/tween/Tween.hpp"
#include "race/BikeController.hpp"
#include "race/BikerDetails.hpp"
#include "race/GameManager.hpp"
#include "race/RankManager.hpp"

namespace game {

namespace {

// Row backgrounds: the player's row dark green, every other row black.
constexpr engine::Color kPlayerRow{8 / 255.0f, 100 / 255.0f, 0, 1};
constexpr engine::Color kOtherRow{0, 0, 0, 1};

}  // namespace

RaceManager::RaceManager() {
  RegisterInvokable("CheckRankingUpdate", [this] { CheckRankingUpdate(); });
}

void RaceManager::Awake() { _instance = this; }

void RaceManager::StartRace() {
  engine::GameObject::ForEachObject([](engine::GameObject& object) {
    for (BikeController* bike : object.GetComponents<BikeController>())
      if (bike->enabled()) bike->enableControlls = true;
    return true;
  });
  isRaceStarted = true;

  // Emptied first, since a second start would otherwise list the racers twice.
  racer.clear();
  engine::GameObject::ForEachObject([this](engine::GameObject& object) {
    for (BikerDetails* details : object.GetComponents<BikerDetails>()) racer.emplace_back(details);
    return true;
  });
  // Level 1 can start the race twice (tutorial throttle, then the countdown); the standings run once.
  CancelInvoke("CheckRankingUpdate");
  InvokeRepeating("CheckRankingUpdate", 0, 0.5f);
}

// Adds the computer riders, then puts the player in front, so index 0 is the player, or an empty
// reference when there is no player bike.
void RaceManager::InsertAllRacersInList() {
  for (auto& bike : currentAiBikes) allRacers.push_back(bike);
  GameManager* gm = GameManager::_instance.get();
  BikeController* player = gm && gm->currentPlayerBike ? gm->currentPlayerBike->GetComponent<BikeController>() : nullptr;
  allRacers.insert(allRacers.begin(), engine::Ref<BikeController>(player));
  if (RankManager* ranks = RankManager::instance.get()) ranks->InsertNamesInTextField();
  if (player) myPlayer = player->gameObject()->GetComponent<BikerDetails>();
}

void RaceManager::CheckRankingUpdate() {
  RankManager* ranks = RankManager::instance.get();
  if (!ranks) return;
  for (const auto& ref : racer) {
    BikerDetails* r = ref.get();
    if (!r) continue;  // its bike is gone
    ranks->SetRank(Player{r->name, r->distance, 0});

    // Each row shows the icon of the racer named in it.
    const std::vector<Player> order = ranks->Standings();
    for (std::size_t k = 0; k < order.size(); ++k) {
      engine::Image* icon = ranks->RowIcon(k);
      if (!icon) continue;
      for (const auto& other : racer)
        if (other && other->name == order[k].name) {
          // The first racer with that name decides; if it has no icon, the row keeps the one it
          // had.
          if (other->icon) icon->sprite = other->icon;
          break;
        }
    }

    if (myPlayer && r->name == myPlayer->name) HighlightPlayerRow(*ranks);
  }
  // Racers handled after the player's record may have moved the rows since; the highlight follows them.
  HighlightPlayerRow(*ranks);
}

void RaceManager::HighlightPlayerRow(RankManager& ranks) {
  BikerDetails* me = myPlayer.get();
  if (!me) return;
  for (std::size_t k = 0; k < ranks.txtRanks.size(); ++k) {
    engine::Text* row = ranks.txtRanks[k].get();
    engine::Image* background = ranks.RowBackground(k);
    if (!row || !background) continue;
    // The row is matched by the full text RowText gives for place k, not by the bare name. Rows
    // that do not match go back to black, so the old row loses its green when the player changes
    // place.
    background->color = row->text == RankManager::RowText(k, me->name) ? kPlayerRow : kOtherRow;
  }
}

void RaceManager::TweenOutSLotParent() {
  if (!slotsParent) return;
  engine::Tween::MoveTo(*slotsParent, engine::Axes::Y(500),
                        engine::TweenParams{}.Duration(0.2f).Easing(engine::EaseType::linear).Local());
}

}  // namespace game
