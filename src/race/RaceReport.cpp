/*
 * Builds a JSON record of a race from whatever race objects exist at that moment, and keeps the
 * records of races whose component has been destroyed. Start makes the component the live one and
 * registers Section with the driver, Update notes when the race began, and OnDestroy stores the
 * closing record. Section joins the stored records with the live one, unless the autopilot rode.
 * The stored list is static, so it outlives each race's component.
 */
#include "race/RaceReport.hpp"

#include <string>

#include "career/LevelSelection.hpp"
#include "platform/engine/Driver.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "profile/Multiplayerpage.hpp"
#include "race/AutoPilot.hpp"
#include "race/BikeController.hpp"
#include "race/BikerDetails.hpp"
#include "race/GameManager.hpp"
#include "race/LevelCompleteTrigger.hpp"
#include "race/RaceManager.hpp"

namespace game {

namespace {

const char* RaceSizeName(playVs size) {
  switch (size) {
    case playVs::onePlayer:
      return "onePlayer";
    case playVs::twoPlayers:
      return "twoPlayers";
    case playVs::fourPlayers:
      return "fourPlayers";
    case playVs::sixPlayers:
      return "sixPlayers";
  }
  // Reached only by a value that matches none of the cases, which is then reported as a two-rider
  // race.
  return "twoPlayers";
}

}  // namespace

// A missing race object does not stop the record: "raceSize" and "lobbyNames" are left out without
// their source, "bike" and "myRank" become null, and counts and flags fall back to 0 or false.
nlohmann::json RaceReport::Describe(const BikeController* rider, float startedAt) {
  nlohmann::json r;
  GameManager* gm = GameManager::_instance.get();
  RaceManager* race = RaceManager::_instance.get();
  LevelCompleteTrigger* finish = LevelCompleteTrigger::_instance.get();

  r["level"] = gm ? gm->levelNumber : LevelSelection::levelNumber;
  if (gm) r["raceSize"] = RaceSizeName(gm->PlayVs);
  r["racers"] = race ? race->allRacers.size() : 0;
  // Counted from 0 like the garage's bikes; null until the set-up has chosen one (the snow offer waits).
  if (gm && gm->currentPlayerBike)
    r["bike"] = gm->bikeIndex();
  else
    r["bike"] = nullptr;
  r["cameFromMenu"] = GameManager::cameFromMenu;
  r["started"] = race && race->isRaceStarted;
  r["ended"] = race && race->isRaceEnd;
  // Rests on the rider's own flag, since isRaceEnd is also set when another racer crosses first.
  const bool finished = rider && rider->reachedFinish;
  r["finished"] = finished;
  r["playerFinished"] = finished;

  // Stays empty without a rider or its record, and then no row of the finish order is marked as
  // the player's.
  std::string me;
  if (rider)
    if (auto* details = rider->gameObject()->GetComponent<BikerDetails>()) {
      me = details->name;
      r["raceTime"] = details->currentTime;
    }
  // Without a racer record the time is counted from the start: started at 12.0 and now 45.5 gives
  // 33.5, while a negative start gives 0.
  if (!r.contains("raceTime")) r["raceTime"] = startedAt >= 0 ? engine::Time::time - startedAt : 0.0f;

  nlohmann::json order = nlohmann::json::array();
  if (race)
    for (std::size_t i = 0; i < race->rank.size(); ++i) {
      nlohmann::json row{{"place", i + 1}, {"name", race->rank[i]}};
      // Names and times are separate lists, so a name that has no time yet gets a row without
      // "time".
      if (i < race->racersTimeOfComplete.size()) row["time"] = race->racersTimeOfComplete[i];
      row["player"] = !me.empty() && race->rank[i] == me;
      order.push_back(std::move(row));
    }
  r["finishOrder"] = std::move(order);
  // Who rides, the player first, and what the lobby named its opponents (in its display order).
  nlohmann::json riders = nlohmann::json::array();
  if (race)
    for (const auto& bike : race->allRacers) {
      const BikerDetails* details = bike ? bike->gameObject()->GetComponent<BikerDetails>() : nullptr;
      // An empty name holds the place of a bike without a record, so the positions still match
      // allRacers.
      riders.push_back(details ? details->name : std::string());
    }
  r["racerNames"] = std::move(riders);
  if (GameManager::cameFromMenu && Multiplayerpage::_instance) r["lobbyNames"] = Multiplayerpage::_instance->ais;
  if (finished && finish)
    r["myRank"] = finish->myRank;
  else
    r["myRank"] = nullptr;
  return r;
}

// The top-level fields copy the live race, or else the last recorded one. Two recorded races and a
// live one give three entries under "races" with the live one's fields on top; with no race at all
// the section holds just "autoplay" and an empty "races".
nlohmann::json RaceReport::RunSection(const std::vector<nlohmann::json>& recorded, const nlohmann::json* live,
                                      bool autoplay) {
  nlohmann::json races = nlohmann::json::array();
  for (const auto& record : recorded) races.push_back(record);
  nlohmann::json out;
  if (live) {
    out = *live;
    // Added before "autoplay" and "races" are set on the copy, so the entry holds the plain race
    // record.
    races.push_back(out);
  } else if (!recorded.empty()) {
    out = recorded.back();
  }
  out["autoplay"] = autoplay;
  out["races"] = std::move(races);
  return out;
}

nlohmann::json RaceReport::Section() {
  if (AutoPilot::Rode()) return AutoPilot::CareerReport();
  const RaceReport* live = current_.get();
  // Once OnDestroy has stored the race, the flag keeps it from being listed a second time as live.
  if (!live || live->recorded_) return RunSection(races_, nullptr, false);
  const nlohmann::json report = live->Report();
  return RunSection(races_, &report, false);
}

void RaceReport::ResetRun() {
  races_.clear();
  current_.reset();
}

void RaceReport::Start() {
  current_ = this;
  engine::Driver::SetReportSection(kReportSection, &RaceReport::Section);
}

void RaceReport::Update() {
  // The race flag stays set after the finish, so the negative marker is what keeps the first start
  // time from being overwritten on later frames.
  if (startedAt_ < 0)
    if (RaceManager* race = RaceManager::_instance.get(); race && race->isRaceStarted) startedAt_ = engine::Time::time;
}

void RaceReport::OnDestroy() {
  if (!recorded_) {
    races_.push_back(Report());
    recorded_ = true;
  }
}

nlohmann::json RaceReport::Report() const { return Describe(PlayerBike(), startedAt_); }

const BikeController* RaceReport::PlayerBike() const {
  GameManager* gm = GameManager::_instance.get();
  if (!gm || !gm->currentPlayerBike) return nullptr;
  // The cached bike is looked up again when the game manager's current bike is a different object,
  // as after a late choice.
  if (!playerBike_ || playerBike_->gameObject() != gm->currentPlayerBike.get())
    playerBike_ = gm->currentPlayerBike->GetComponent<BikeController>();
  return playerBike_.get();
}

}  // namespace game
