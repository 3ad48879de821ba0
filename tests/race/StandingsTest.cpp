// The live standings: ranking by straight distance to the finish, stable for ties, the player's row
// highlighted, and each row's icon.
#include <gtest/gtest.h>

#include "platform/engine/render/Texture.hpp"
#include "race/Player.hpp"
#include "race/RankManager.hpp"
#include "race/SlotsHolder.hpp"
#include "race/RaceFinishRig.hpp"

namespace {

using game::Player;
using game::RankManager;
using racefinish::RaceFinishRig;

// Checks the live standings in two stages. RankingOrder feeds distances straight into a
// RankManager that writes to four plain texts, so order, ties and repeated names can be tested
// without a scene. Standings then runs whole races: bodies are moved, the periodic ranking update
// turns positions into distances, and the tests read the texts, background colours and icons of
// the rows. A change of position shows only after the next update, which is why those tests run
// 0.5 s or more before they look again.
constexpr engine::Color kGreen{8 / 255.0f, 100 / 255.0f, 0, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};
// Ten short of the finish along x: a player at 70 is measured as 30 away, which puts the finish at
// 100.
constexpr float kHillX = 90;

// ---------------------------------------------------------------- the ranking itself, without a scene

class RankingOrder : public ::testing::Test {
 protected:
  // The manager gets pointers to this fixture's own texts, so what it ranks can be read back
  // through Texts.
  void SetUp() override {
    for (auto& row : rows) ranks.txtRanks.emplace_back(&row);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (auto& row : rows) out.push_back(row.text);
    return out;
  }
  RankManager ranks;
  engine::Text rows[4];
};

// The order of equal distances comes from when a name first arrived, not from its latest report.
// Without that rule, tied racers would swap rows as their distances are reported in turn.
TEST_F(RankingOrder, NearestFirstAndEqualDistancesKeepTheOrderTheNamesCameIn) {
  ranks.SetRank({"bob", 10, 0});
  ranks.SetRank({"amy", 10, 0});  // same distance: after bob, who came first
  ranks.SetRank({"cat", 5, 0});
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1 . cat", "2 . bob", "3 . amy", ""}));

  // A new distance for an old name replaces its entry in place: the tie still goes to bob.
  ranks.SetRank({"amy", 10, 0});
  // Amy was reported before bob this time, yet bob keeps the higher row because his entry was
  // created first.
  ranks.SetRank({"bob", 10, 0});
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1 . cat", "2 . bob", "3 . amy", ""}));

  ranks.SetRank({"amy", 9.5f, 0});
  ranks.SetRank({"cat", 11, 0});
  // 9.5 puts amy ahead of bob's 10, and 11 sends cat from first to last.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1 . amy", "2 . bob", "3 . cat", ""}));
}

// The name is the key of an entry, so a second john overwrites the first one's distance instead of
// adding a racer.
TEST_F(RankingOrder, RacersWithTheSameNameShareOneRowAndExtraEntriesFindNoRow) {
  ranks.SetRank({"john", 30, 0});
  ranks.SetRank({"john", 10, 0});
  EXPECT_EQ(ranks.players.size(), 1u);
  EXPECT_EQ(rows[0].text, "1 . john");
  EXPECT_EQ(rows[1].text, "");

  for (const char* name : {"a", "b", "c", "d", "e"}) ranks.SetRank({name, 50, 0});
  EXPECT_EQ(ranks.players.size(), 6u);  // kept, though only four rows show
  // John at 10 leads the five at 50, who keep their arrival order, so the fourth row is c. The
  // entries for d and e exist without a row.
  EXPECT_EQ(rows[3].text, "4 . c");
}

TEST(PlayerRecord, TextFormIsDistanceTwoUnderscoresAndName) {
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ((Player{"ruru", 12.5f, 0}.ToString()), "12.5__ruru");
  EXPECT_EQ((Player{"john", 0, 0}.ToString()), "0__john");
}

// ---------------------------------------------------------------- in a race

class Standings : public RaceFinishRig {};

TEST_F(Standings, RowsListThePlayerFirstWhenTheRidersAreHandedOver) {
  // All three racers are level, so the rows show the order of insertion: the player first, then
  // the riders as they were built.
  Build(2, {{0, 0}, {0, 0}});
  race_->InsertAllRacersInList();
  ASSERT_EQ(race_->allRacers.size(), 3u);
  EXPECT_EQ(race_->allRacers[0].get(), player_.bike);
  EXPECT_EQ(race_->allRacers[2].get(), ais_[1].bike);
  EXPECT_EQ(race_->myPlayer.get(), player_.details);
  EXPECT_EQ(Rows()[0], "1 . Ace");
  EXPECT_EQ(Rows()[1], "2 . Ai");
  EXPECT_EQ(Rows()[2], "3 . Bi");
  EXPECT_EQ(Rows()[3], "");
}

TEST_F(Standings, StartTakesEveryRacerRecordAndRanksAtOnceThenTwiceASecond) {
  Build(2, {{-5, 0}, {-10, 0}});
  StartRace();
  EXPECT_TRUE(race_->isRaceStarted);
  EXPECT_TRUE(player_.bike->enableControlls);
  EXPECT_TRUE(ais_[0].bike->enableControlls);
  EXPECT_EQ(race_->racer.size(), 3u);
  EXPECT_TRUE(race_->IsInvoking("CheckRankingUpdate"));
  EXPECT_EQ(Rows()[0], "1 . Ace");
  EXPECT_EQ(Rows()[2], "3 . Bi");

  // The second rider moves ahead: the rows follow at the next half-second update, not before.
  Step(5);
  ais_[1].body->SetPosition({40, 0});
  Step(3);
  EXPECT_EQ(Rows()[0], "1 . Ace");
  RunSeconds(0.5);
  EXPECT_EQ(Rows()[0], "1 . Bi");
  EXPECT_EQ(Rows()[1], "2 . Ace");
  EXPECT_EQ(Rows()[2], "3 . Ai");
}

TEST_F(Standings, TheLeaderIsNearestInAStraightLineWhateverTheTrack) {
  // The rider high on the hill is further along the track but further from the finish in a straight line.
  Build(2, {{kHillX, 40}}, {70, 0});
  StartRace();
  EXPECT_NEAR(player_.details->distance, 30, 1e-3);
  // Ten along and 40 up is about 41.2, more than the player's 30, so the player leads despite
  // being 20 further back along x.
  EXPECT_NEAR(ais_[0].details->distance, std::hypot(racefinish::kFinishX - kHillX, 40.0f), 1e-3);
  EXPECT_EQ(Rows()[0], "1 . Ace");
  EXPECT_EQ(Rows()[1], "2 . Ai");
}

TEST_F(Standings, ThePlayersRowIsDarkGreenWhereverThePlayerIsAndTheOthersBlack) {
  Build(2, {{-5, 0}, {-10, 0}, {-15, 0}});
  StartRace();
  auto& ranks = *RankManager::instance;
  // Reads all four backgrounds anew at each call, so the same lambda serves before and after the
  // move.
  auto colours = [&] {
    std::vector<engine::Color> out;
    for (std::size_t k = 0; k < 4; ++k) out.push_back(ranks.RowBackground(k)->color);
    return out;
  };
  EXPECT_EQ(colours(), (std::vector<engine::Color>{kGreen, kBlack, kBlack, kBlack}));

  // -12 falls between the riders at -10 and -15, which makes the player third. 0.6 s is long
  // enough to include an update.
  player_.body->SetPosition({-12, 0});
  RunSeconds(0.6);
  EXPECT_EQ(Rows()[2], "3 . Ace");
  EXPECT_EQ(colours(), (std::vector<engine::Color>{kBlack, kBlack, kGreen, kBlack}));
}

// The player's record is handled while the rider still has its old, longer distance, so the player
// is then still on row 0. The rider's record moves the player down to row 1 later in the same
// update, and the highlight has to move with it.
TEST_F(Standings, TheHighlightFollowsARiderWhoOvertakesThePlayerInTheSameUpdate) {
  Build(2, {{-5, 0}});
  StartRace();
  ASSERT_EQ(race_->racer.front().get(), player_.details) << "the player's record is handled first";
  ais_[0].body->SetPosition({3, 0});
  RunSeconds(0.6);
  EXPECT_EQ(Rows()[0], "1 . Ai");
  auto& ranks = *RankManager::instance;
  EXPECT_EQ(ranks.RowBackground(0)->color, kBlack);
  EXPECT_EQ(ranks.RowBackground(1)->color, kGreen);
}

TEST_F(Standings, EachRowShowsTheIconOfTheRacerNamedInIt) {
  Build(2, {{-5, 0}, {-10, 0}});
  // Every icon is its own one-pixel sprite, so comparing sprites tells the racers apart.
  auto sprite = [](std::uint32_t rgba) {
    return engine::Sprite::Create(engine::Texture::Create(1, 1, {rgba}));
  };
  player_.details->icon = sprite(0xFF0000FF);
  ais_[0].details->icon = sprite(0x00FF00FF);
  ais_[1].details->icon = sprite(0x0000FFFF);
  // The icons are set before this call because the start already fills the rows once.
  StartRace();
  auto& ranks = *RankManager::instance;
  EXPECT_EQ(ranks.RowIcon(0)->sprite, player_.details->icon);
  EXPECT_EQ(ranks.RowIcon(1)->sprite, ais_[0].details->icon);
  EXPECT_EQ(ranks.RowIcon(2)->sprite, ais_[1].details->icon);
  // The icon is the row's second child, as the slots holder knows it.
  EXPECT_EQ(game::SlotsHolder::_instance->slotIcons[2].get(), ranks.RowIcon(2));

  // At 50 the last rider takes the lead, so the icons must change rows together with the names.
  ais_[1].body->SetPosition({50, 0});
  RunSeconds(0.6);
  EXPECT_EQ(ranks.RowIcon(0)->sprite, ais_[1].details->icon);
  EXPECT_EQ(ranks.RowIcon(1)->sprite, player_.details->icon);
}

TEST_F(Standings, TheRowsSlideAwayUpwardsInAFifthOfASecond) {
  Build(2, {{-5, 0}});
  StartRace();
  engine::GameObject& rows = *race_->slotsParent;
  race_->TweenOutSLotParent();
  // Looks once during the slide and once after 0.25 s in all, past its end, where the height must
  // be exactly 500.
  RunSeconds(0.1);
  EXPECT_LT(rows.transform().localPosition.y, 500);
  RunSeconds(0.15);
  EXPECT_FLOAT_EQ(rows.transform().localPosition.y, 500);
}

}  // namespace
