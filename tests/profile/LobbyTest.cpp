// The lobby on a hand-built page: the player's card, five opponent cards and a level page that counts the
// races it is asked for, in a menu scene with a stand-in race scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/LevelSelection.hpp"
#include "career/ModeSelection.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Time.hpp"
#include "profile/LobbyCard.hpp"
#include "profile/Multiplayerpage.hpp"
#include "profile/OnlinePlayerDetails.hpp"
#include "support/EngineFixture.hpp"

using game::ModeSelection;
using game::Multiplayerpage;
using game::OnlinePlayerDetails;
using Size = game::ModeSelection::NoOfRacers;
using engine::GameObject;

namespace {

// Splits at line feeds and drops blank lines: "Ana\n\nBo" gives "Ana" and "Bo". The slots use it
// as their nameReader, and a test uses it again to work out the list they should hold.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end != 0) out.emplace_back(text.substr(0, end));
    // Without another line feed the rest has just been taken whole, so the text is emptied to end
    // the loop. Otherwise it goes on one character past the line feed.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return out;
}

// A sprite with a name but no texture, which is enough here because the lobby tests tell pictures
// apart by name.
engine::Sprite Named(std::string name) {
  engine::Sprite s;
  s.name = std::move(name);
  return s;
}

// Loads a small menu scene with a hidden lobby page, which Show() opens for a chosen race size.
// Time passes only through Step() and the helpers built on it, so waits of many seconds are run
// frame by frame. The page outlives the menu scene and some of its state is static, so SetUp() and
// TearDown() both put that state back.
class LobbyTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Prefs::Bind(&prefs_);
    // A fixed seed makes everything drawn from engine::Random the same on each run.
    engine::Random::Seed(7);
    // The instance is static and could still refer to the page of an earlier test. A new page
    // would then take itself for a duplicate and be destroyed.
    Multiplayerpage::_instance.reset();
    ModeSelection::noOfRacers = Size::two;
    // The callback returns pictures_ as it is at the time of the call, so a test can change the
    // list later. It captures this fixture, which is why TearDown() registers an empty one in its
    // place.
    OnlinePlayerDetails::RegisterPictureFolder(std::string(OnlinePlayerDetails::kPictureFolder),
                                               [this] { return pictures_; });
    engine_->RegisterScene("MainMenu", [this](engine::Scene& s) { Build(s); });
    // Each load of the race scene adds one to races_, whoever asks for it, including a test that
    // loads the scene directly.
    engine_->RegisterScene("InGame", [this](engine::Scene& s) {
      s.CreateObject("Race");
      ++races_;
    });
    engine_->SetBuildList({"MainMenu", "InGame"});
    engine_->LoadSceneNow("MainMenu");
    Step();
  }
  void TearDown() override {
    OnlinePlayerDetails::RegisterPictureFolder(std::string(OnlinePlayerDetails::kPictureFolder), {});
    engine_->Shutdown();
    engine::Prefs::Bind(nullptr);
    ModeSelection::noOfRacers = Size::two;
    EngineFixture::TearDown();
  }

  // Runs on each load of the menu scene, not just once per test, and points page_ and slots_ at
  // the new objects.
  void Build(engine::Scene& s) {
    s.CreateObject("LevelSelection").AddComponent<game::LevelSelection>();
    // Inactive until Show(), so the page and its slots start their waits only after all their
    // fields are set.
    GameObject& root = s.CreateObject("Lobby", nullptr, false);
    page_ = root.AddComponent<Multiplayerpage>();
    GameObject& popup = s.CreateObject("popup", &root.transform());
    page_->popup = &popup;
    // All three coordinates are non-zero and x matches none of the expected positions, so the test
    // can tell that x was moved and that y and z were left alone.
    popup.transform().localPosition = {-50, 30, 2};
    page_->playerImage = s.CreateObject("PlayerImage", &popup.transform()).AddComponent<engine::Image>();
    page_->playerImage->sprite = Named("default");
    page_->allSprites = {Named("avatar1"), Named("avatar2"), Named("avatar3")};
    page_->playerName = s.CreateObject("PlayerName", &popup.transform()).AddComponent<engine::Text>();
    page_->playerConnectingTxt = s.CreateObject("PlayerDots", &popup.transform()).AddComponent<engine::Text>();
    page_->playerLoadingImg = &s.CreateObject("PlayerSpinner", &popup.transform());
    // The references from an earlier load would otherwise stay in front and shift the positions.
    // The page's own aiIcons start empty because the page is new.
    slots_.clear();
    for (int i = 0; i < 5; ++i) {
      GameObject& card = s.CreateObject("Opponent" + std::to_string(i), &popup.transform());
      auto* slot = card.AddComponent<OnlinePlayerDetails>();
      slot->profilePic = s.CreateObject("Picture", &card.transform()).AddComponent<engine::Image>();
      slot->profilePic->sprite = Named("unknown");
      slot->loadingImg = &s.CreateObject("Spinner", &card.transform());
      slot->connectingTxt = s.CreateObject("Dots", &card.transform()).AddComponent<engine::Text>();
      slot->nameTxt = s.CreateObject("Name", &card.transform()).AddComponent<engine::Text>();
      slot->nameTxt->text = "???";
      slot->resourcesNameTxtFile = "names.txt";
      slot->nameReader = &Lines;
      slot->fallbackNames = {"Fallback"};
      page_->aiIcons.emplace_back(&card);
      slots_.emplace_back(slot);
    }
  }

  // The size has to be set before the activation, since the page lays itself out when it is shown.
  // If the page is already active, hide it first, or nothing happens.
  void Show(Size size) {
    ModeSelection::noOfRacers = size;
    page_->gameObject()->SetActive(true);
  }
  int Shown() const {
    int n = 0;
    for (auto& slot : page_->aiIcons) n += slot->activeSelf() ? 1 : 0;
    return n;
  }
  // Runs frames until `done` holds, at most `seconds`; the time it took.
  template <typename Done>
  double RunUntil(Done done, double seconds) {
    const double from = engine::Time::time;
    // At 60 frames a second, 2.0 seconds allow 120 steps. The condition is tested before each
    // step, so one that already holds costs no time, and running out of steps is not reported:
    // callers check the condition again.
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
    return engine::Time::time - from;
  }
  // Looks at the first n slots only, the ones a race of that size uses.
  bool AllConnected(int n) const {
    for (int i = 0; i < n; ++i)
      if (!slots_[static_cast<std::size_t>(i)]->isConnected) return false;
    return true;
  }

  engine::PrefsStore prefs_;
  std::vector<engine::Sprite> pictures_{Named("icon0"), Named("icon1")};
  // The reference turns empty when the page is destroyed, and tests rely on that to see whether a
  // page is still there.
  engine::Ref<Multiplayerpage> page_;
  std::vector<engine::Ref<OnlinePlayerDetails>> slots_;
  int races_ = 0;
};

TEST_F(LobbyTest, EachRaceSizeShowsItsSlotsAndMovesThePanel) {
  struct Case {
    Size size;
    float x;
    int slots;
  };
  // The player takes one place, so races of 2, 4 and 6 show 1, 3 and 5 slots.
  for (const Case& c : {Case{Size::two, 370, 1}, Case{Size::four, 200, 3}, Case{Size::six, 0, 5}}) {
    page_->gameObject()->SetActive(false);
    Show(c.size);
    SCOPED_TRACE(c.slots);
    EXPECT_EQ(page_->popup->transform().localPosition, (engine::Vector3{c.x, 30, 2})) << "only x moves";
    EXPECT_EQ(Shown(), c.slots);
    for (int i = 0; i < c.slots; ++i) EXPECT_TRUE(page_->aiIcons[static_cast<std::size_t>(i)]->activeSelf());
  }
  EXPECT_TRUE(Logged("fourrrrrrrrr"));
}

TEST_F(LobbyTest, TheSavedAvatarPicksItsPictureAndAnUnknownOneKeepsTheDefault) {
  struct Case {
    int saved;
    const char* shown;
    bool warned;
  };
  // The saved number counts from 1: 1 shows the first of the three pictures and 3 the last. 0, 4
  // and -2 point at none of them.
  for (const Case& c : {Case{0, "default", true}, Case{1, "avatar1", false}, Case{3, "avatar3", false},
                        Case{4, "default", true}, Case{-2, "default", true}}) {
    SCOPED_TRACE(c.saved);
    // An unknown number leaves the picture as it is. Without this reset, case 4 would still show
    // avatar3 from the case before it.
    page_->playerImage->sprite = Named("default");
    logLines_.clear();
    engine::Prefs::SetInt("playerimage", c.saved);
    page_->gameObject()->SetActive(false);
    Show(Size::two);
    EXPECT_EQ(page_->imgnumber, c.saved);
    EXPECT_EQ(page_->playerImage->sprite.name, c.shown);
    EXPECT_EQ(Logged("imgnumber out of range: " + std::to_string(c.saved) + ". allSprites length: 3"), c.warned);
  }
}

TEST_F(LobbyTest, ThePlayersNameFallsBackWhenNoneWasSaved) {
  Show(Size::two);
  EXPECT_EQ(page_->playerName->text, "VI Radavi");
  engine::Prefs::SetString("playername", "");
  page_->gameObject()->SetActive(false);
  Show(Size::two);
  EXPECT_EQ(page_->playerName->text, "VI Radavi");
  engine::Prefs::SetString("playername", "Ana");
  page_->gameObject()->SetActive(false);
  Show(Size::two);
  EXPECT_EQ(page_->playerName->text, "Ana");
}

TEST_F(LobbyTest, ThePlayerConnectsAfterTwoSecondsAtTheEndOfADotCycle) {
  Show(Size::two);
  const engine::Text& dots = *page_->playerConnectingTxt;
  // The dots grow every 0.3 s, so a full cycle takes 0.9 s. The extra 0.01 s puts each check just
  // after a step and not on its edge.
  RunSeconds(0.31);
  EXPECT_EQ(dots.text, "CONNECTING\n.");
  RunSeconds(0.3);
  EXPECT_EQ(dots.text, "CONNECTING\n..");
  RunSeconds(0.3);
  EXPECT_EQ(dots.text, "CONNECTING\n...");
  // About 1.91 s have passed after this, still short of the 2 s. The 0.1 s further down goes just
  // beyond them.
  RunSeconds(1.0);
  EXPECT_FALSE(page_->isConnected);
  EXPECT_TRUE(page_->playerLoadingImg->activeSelf());
  RunSeconds(0.1);
  EXPECT_TRUE(page_->isConnected);
  EXPECT_FALSE(page_->playerLoadingImg->activeSelf());
  EXPECT_NE(dots.text, "CONNECTED.") << "the dot cycle under way ends first";
  // 2 s lies in the third cycle (1.8 to 2.7 s); each step may run over by up to a frame.
  const double rest = RunUntil([&] { return dots.text == "CONNECTED."; }, 1.0);
  // A little over 2 s have really passed, so reaching 2.7 s takes about 0.69 s more. Counting from
  // 2.1 accepts a rest between 0.6 and about 0.77 s.
  EXPECT_GE(2.1 + rest, 2.7);
  EXPECT_LE(2.1 + rest, 2.7 + 10.0 / 60);
  EXPECT_EQ(dots.text, "CONNECTED.");
  EXPECT_EQ(dots.color, game::kConnectedColor);
  EXPECT_FLOAT_EQ(dots.color.g * 255, 118);
}

TEST_F(LobbyTest, AnOpponentConnectsAfterThreeToFourteenSecondsWithAPictureAndAName) {
  Show(Size::six);
  for (auto& slot : slots_) {
    EXPECT_FALSE(slot->profilePic->gameObject()->activeSelf());
    EXPECT_TRUE(slot->loadingImg->activeSelf());
    EXPECT_TRUE(slot->rotate);
  }
  RunSeconds(2.9);
  for (auto& slot : slots_) EXPECT_FALSE(slot->isConnected) << "no wait is shorter than 3 s";
  // With the 2.9 s above this allows 14.9 s in all, a little more than the longest wait of 14 s.
  RunUntil([&] { return AllConnected(5); }, 12.0);
  EXPECT_TRUE(AllConnected(5)) << "no wait is longer than 14 s";
  // The loop above stops in the very frame in which the last flag turns true, so the cards get two
  // more frames before their look is checked.
  Step(2);
  for (auto& slot : slots_) {
    EXPECT_TRUE(slot->profilePic->gameObject()->activeSelf());
    EXPECT_FALSE(slot->loadingImg->activeSelf());
    EXPECT_FALSE(slot->rotate);
    EXPECT_TRUE(slot->profilePic->sprite.name == "icon0" || slot->profilePic->sprite.name == "icon1");
    EXPECT_FALSE(slot->name.empty());
    EXPECT_EQ(slot->name, slot->nameTxt->text);
  }
  EXPECT_TRUE(Logged("random num: "));
  EXPECT_TRUE(Logged("______________"));
}

TEST_F(LobbyTest, TheRaceIsAskedForOnceAtTheFirstCheckAfterTheSlowestOpponent) {
  for (Size size : {Size::two, Size::four, Size::six}) {
    SCOPED_TRACE(static_cast<int>(size));
    races_ = 0;
    const int n = size == Size::two ? 1 : size == Size::four ? 3 : 5;
    // The first size uses the page from SetUp(). Each pass destroys its page at the end, so the
    // later sizes load the menu again to get a new one.
    if (!page_) {
      engine_->LoadSceneNow("MainMenu");
      Step();
    }
    Multiplayerpage::_instance.reset();  // a fresh page of the new scene
    Show(size);
    RunUntil([&] { return AllConnected(n); }, 15.0);
    ASSERT_TRUE(AllConnected(n));
    // Being connected is not enough: the page looks only once a second, so in the frame of the
    // last connection it has not yet asked for the race.
    EXPECT_FALSE(page_->canStartGame);
    const double asked = RunUntil([&] { return page_->canStartGame; }, 2.0);
    EXPECT_TRUE(page_->canStartGame);
    EXPECT_LE(asked, 1.0 + 1.5 / 60) << "the check runs every second";
    // The level page waits one second after the request, and the extra 0.1 s covers the frames
    // around it.
    RunSeconds(1.1);
    EXPECT_EQ(races_, 1) << "the level page loads the race one second later";
    EXPECT_FALSE(page_->gameObject()->activeSelf()) << "the lobby is hidden in the race";
    ASSERT_EQ(page_->ais.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(page_->ais[static_cast<std::size_t>(i)], slots_[static_cast<std::size_t>(i)]->name);
    RunSeconds(5);
    EXPECT_EQ(races_, 1) << "the race is loaded once";
    // The kept page outlives the menu; the next visit builds a page of its own in this test.
    engine::Destroy(page_->gameObject());
    Step();
  }
}

TEST_F(LobbyTest, TheRaceTakesAnEmptyNameFromAnOpponentThatHasNotConnected) {
  Show(Size::four);
  // At 2.1 s the player has connected, but no opponent can have, as their shortest wait is 3 s.
  // The list must already have one entry per slot.
  RunSeconds(2.1);
  EXPECT_EQ(page_->ais, (std::vector<std::string>{"", "", ""}));
  RunUntil([&] { return slots_[0]->isConnected; }, 13.0);
  // One more frame lets the page copy the new name from the slot into ais.
  Step();
  EXPECT_EQ(page_->ais[0], slots_[0]->name) << "the names follow the slots";
}

TEST_F(LobbyTest, ASlotShownAgainKeepsItsNameAndIsConnectedAtOnce) {
  Show(Size::two);
  // The slowest opponent needs 14 s and the next check comes up to 1 s later, so 16 s are always
  // enough.
  RunUntil([&] { return page_->canStartGame; }, 16.0);
  const std::string name = slots_[0]->name;
  const std::string picture = slots_[0]->profilePic->sprite.name;
  engine_->LoadSceneNow("InGame");
  Step();
  ASSERT_TRUE(page_) << "the page outlives the menu scene";
  EXPECT_FALSE(page_->gameObject()->activeSelf());
  // Loading the race scene by hand above was counted as well, so the count starts again for the
  // second visit.
  races_ = 0;

  Show(Size::two);
  EXPECT_TRUE(page_->ais.empty()) << "a new visit waits for the player again";
  EXPECT_FALSE(page_->canStartGame);
  EXPECT_TRUE(slots_[0]->isConnected);
  EXPECT_EQ(slots_[0]->name, name);
  EXPECT_EQ(slots_[0]->profilePic->sprite.name, picture);
  EXPECT_FALSE(page_->isConnected);
  EXPECT_TRUE(page_->playerLoadingImg->activeSelf());
  // The player needs 2 s again and the next check follows within 1 s, so 3.5 s are enough.
  // Opponents that had to wait afresh could take up to 14 s.
  RunUntil([&] { return page_->canStartGame; }, 3.5);
  EXPECT_TRUE(page_->canStartGame) << "connected opponents start at the first check after the player";
  EXPECT_EQ(page_->ais, (std::vector<std::string>{name}));
  // The level page would load the race 1 s after the request, so 2 s would show it. That page is
  // created by Build(), for the menu scene only.
  RunSeconds(2);
  EXPECT_EQ(races_, 0) << "no level page lives in the race scene to load it";
}

TEST_F(LobbyTest, ASecondPageDestroysItselfAndTheFirstStays) {
  // The first page has to be shown before the second is added, because it registers itself as the
  // instance on becoming active.
  Show(Size::two);
  GameObject& other = scene().CreateObject("Lobby2");
  Step();
  other.AddComponent<Multiplayerpage>();
  // Gives the second page a frame to be destroyed. The whole Lobby2 object has to go, not just its
  // component.
  Step();
  EXPECT_EQ(Multiplayerpage::_instance.get(), page_.get());
  EXPECT_TRUE(Logged("Multiplayerpage instance is being set"));
  EXPECT_TRUE(Logged("A duplicate Multiplayerpage instance was found and destroyed"));
  EXPECT_EQ(engine::GameObject::FindIncludingInactive("Lobby2"), nullptr);
}

TEST_F(LobbyTest, ReadingTheNamesFileTwiceAddsNothing) {
  OnlinePlayerDetails& slot = *slots_[0];
  slot.GenerateRandomProfileNames();
  const std::size_t count = slot.opponentNamesList.size();
  // The only fallback name would give a list of one, so more than one name shows that the file was
  // really read.
  ASSERT_GT(count, 1u);
  slot.GenerateRandomProfileNames();
  EXPECT_EQ(slot.opponentNamesList.size(), count);
  EXPECT_EQ(slot.opponentNamesList, Lines(slot.opponentNames));
}

TEST_F(LobbyTest, MissingOrEmptyOpponentContentLeavesTheSlotUsable) {
  OnlinePlayerDetails& slot = *slots_[0];
  // A missing file and a file without names are treated differently: the first logs a message and
  // leaves the shown name alone, the second draws from fallbackNames.
  slot.resourcesNameTxtFile = "no/such/names.txt";
  slot.GenerateRandomProfileNames();
  EXPECT_TRUE(
      Logged("Names not found! Please add a .txt file named 'ainames' with a list of names to /Resources folder."));
  EXPECT_EQ(slot.name, "");
  EXPECT_EQ(slot.nameTxt->text, "???");

  slot.nameReader = [](std::string_view) { return std::vector<std::string>{}; };
  slot.resourcesNameTxtFile = "names.txt";
  slot.GenerateRandomProfileNames();
  // There is just one fallback name, so the random choice has only this outcome.
  EXPECT_EQ(slot.name, "Fallback");

  // Reaches the slot through the callback registered in SetUp(), which hands out this list.
  pictures_.clear();
  slot.GenerateRandomProfilePics();
  // The slot connects even without a picture to show. The page waits for all its opponents, so one
  // that never connected would hold up the race for good.
  EXPECT_TRUE(slot.isConnected);
  EXPECT_EQ(slot.profilePic->sprite.name, "unknown");
}

}  // namespace
