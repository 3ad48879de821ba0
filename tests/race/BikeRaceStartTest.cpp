// The race start: the tracker switches on the controls of every active bike at once.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.hpp"
#include "race/BikeController.hpp"
#include "race/RaceManager.hpp"
#include "support/EngineFixture.hpp"

namespace {

using game::BikeController;

// Loads a scene with the race tracker and three computer-ridden bikes, calls StartRace, and
// compares the control flags before and after. The three bikes cover an active bike, one on an
// inactive object and one whose component is disabled. A step runs before the start, after which
// the tracker must be found through its shared instance.
class BikeRaceStart : public testsupport::EngineFixture {};

TEST_F(BikeRaceStart, EnablesTheControlsOfEveryActiveBikeAndMarksTheRaceStarted) {
  BikeController *riding = nullptr, *hidden = nullptr, *switchedOff = nullptr;
  game::RaceManager* race = nullptr;
  engine_->RegisterScene("Race", [&](engine::Scene& s) {
    race = s.CreateObject("RaceManager").AddComponent<game::RaceManager>();
    auto make = [&](const char* name, bool active) {
      auto* bike = s.CreateObject(name, nullptr, active).AddComponent<BikeController>();
      bike->controltype = game::controlType::AI;
      return bike;
    };
    riding = make("Riding", true);
    hidden = make("Hidden", false);
    switchedOff = make("SwitchedOff", true);
    // The object stays active and just the component is off, unlike Hidden, whose whole object is
    // inactive.
    switchedOff->SetEnabled(false);
  });
  engine_->LoadSceneNow("Race");
  Step();
  EXPECT_EQ(game::RaceManager::_instance.get(), race);
  EXPECT_FALSE(race->isRaceStarted);
  EXPECT_FALSE(race->isRaceEnd);
  // Checked beforehand so that the true below has to come from StartRace.
  EXPECT_FALSE(riding->enableControlls);

  race->StartRace();
  EXPECT_TRUE(race->isRaceStarted);
  EXPECT_TRUE(riding->enableControlls);
  EXPECT_FALSE(hidden->enableControlls);
  EXPECT_FALSE(switchedOff->enableControlls);
  EXPECT_FALSE(race->isRaceEnd);
}

}  // namespace
