// The lobby page as the menu scene builds it: the shown cards come out centred for every race size, and a
// page kept from an earlier visit is the one the next menu scene opens.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/AdsManager.hpp"
#include "career/LevelComplete.hpp"
#include "career/LevelFail.hpp"
#include "career/LevelSelection.hpp"
#include "career/ModeSelection.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/audio/AudioSystem.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "platform/services/ads/AdNetwork.hpp"
#include "profile/Multiplayerpage.hpp"
#include "scenes/SceneRegistry.hpp"

using namespace game;
using engine::GameObject;

namespace {

// The middle between two opposite corners: edges at 900 and 1020 give 960.
float ScreenCentreX(const GameObject& object) {
  engine::Vector2 c[4];
  object.GetComponent<engine::RectTransform>()->GetScreenCorners(c);
  return (c[0].x + c[2].x) / 2;
}

class LobbyPageTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    engine::Prefs::Bind(&prefs_);
    tweens_ = std::make_unique<engine::TweenModule>(*engine_);
    audio_ = std::make_unique<engine::AudioSystem>(engine::AudioBackend::Headless);
    LevelComplete::isLevelComplete = false;
    LevelFail::isLevelFail = false;
    // Registers the game's real scenes, so these tests cover the page as the menu puts it
    // together, not a copy built by the fixture.
    RegisterGameScenes(*engine_);
    // No ad is filled, so none can cover the lobby. The override is static and has to be cleared
    // again in TearDown.
    engine::AdNetwork::SetFillOverride(0.0);
  }
  void TearDown() override {
    // Shut down first, while the audio, tween and preference objects that the scenes use still
    // exist.
    engine_->Shutdown();
    engine::AdNetwork::SetFillOverride(std::nullopt);
    AdsManager::_instance = nullptr;
    ModeSelection::noOfRacers = ModeSelection::NoOfRacers::two;
    audio_.reset();
    tweens_.reset();
    engine::Prefs::Bind(nullptr);
    UiFixture::TearDown();
  }
  // Returns the lobby the level page refers to, after checking that a lookup by name finds the
  // same object. It uses EXPECT because GoogleTest's ASSERT needs a function returning void.
  GameObject& LoadMenu() {
    engine_->LoadSceneNow("MainMenu");
    Step();
    // The level page opens the lobby it was given.
    GameObject* levels = GameObject::FindIncludingInactive("levelSelectionPage");
    EXPECT_NE(levels, nullptr);
    GameObject* page = levels ? levels->GetComponent<LevelSelection>()->multiPlayerConnectingPage.get() : nullptr;
    EXPECT_NE(page, nullptr);
    EXPECT_EQ(page, GameObject::FindIncludingInactive("multiPlayerConnectingPage"));
    return *page;
  }

  engine::PrefsStore prefs_;
  std::unique_ptr<engine::TweenModule> tweens_;
  std::unique_ptr<engine::AudioSystem> audio_;
};

TEST_F(LobbyPageTest, TheShownCardsAreCentredForEveryRaceSize) {
  GameObject& page = LoadMenu();
  EXPECT_FALSE(page.activeSelf());
  struct Case {
    ModeSelection::NoOfRacers size;
    int opponents;
  };
  for (const Case& c : {Case{ModeSelection::NoOfRacers::two, 1}, Case{ModeSelection::NoOfRacers::four, 3},
                        Case{ModeSelection::NoOfRacers::six, 5}}) {
    SCOPED_TRACE(c.opponents);
    ModeSelection::noOfRacers = c.size;
    // From the second pass on the page is already showing, so it is switched off first to make the
    // next line a real activation that lays the cards out for the new size.
    page.SetActive(false);
    page.SetActive(true);
    Step();
    Multiplayerpage& lobby = *page.GetComponent<Multiplayerpage>();
    // Five cards exist whatever the size, enough for six racers less the player.
    ASSERT_EQ(lobby.aiIcons.size(), 5u);
    const float left = ScreenCentreX(*lobby.playerImage->gameObject());
    // The last card in use sits at opponents - 1, so a race of four ends at aiIcons[2].
    const float right = ScreenCentreX(*lobby.aiIcons[static_cast<std::size_t>(c.opponents - 1)]
                                           ->GetComponent<OnlinePlayerDetails>()
                                           ->profilePic->gameObject());
    // Half of the 1920 reference width. Outer cards centred at 500 and 1420 would give exactly
    // 960.
    EXPECT_NEAR((left + right) / 2, 960.0f, 40.0f);
  }
}

TEST_F(LobbyPageTest, TheNextMenuSceneOpensTheKeptPage) {
  GameObject& first = LoadMenu();
  // The page has to be active once before its instance is read below.
  first.SetActive(true);
  Step();
  Multiplayerpage* lobby = Multiplayerpage::_instance.get();
  ASSERT_NE(lobby, nullptr);
  GameObject& second = LoadMenu();
  // Compares addresses: the object itself has to survive the scene load, not be replaced by an
  // equal one.
  EXPECT_EQ(&second, &first);
  EXPECT_EQ(Multiplayerpage::_instance.get(), lobby);
  EXPECT_FALSE(second.activeSelf()) << "hidden until the level page opens it";
}

}  // namespace
