/*
 * Builds a race scene in code and lets a test drive it step by step without a screen or sound
 * device. SetUp replaces engine-wide settings such as gravity, the fixed time step and the
 * preferences store, and TearDown puts them back. Build registers and loads the scene and fills
 * the raw pointers the tests work with; StartRace then hands the racers to the tracker, and Cross
 * moves a body into the finish trigger so that physics reports the crossing. That order matters,
 * because the later calls use what Build created. Gravity is zero, so riders stay where they are
 * put until a test moves them.
 */
#pragma once
// A small race scene for the standings and the finish line: the race tracker, the ranking rows of the race
// screen, a finish trigger with its camera marker and celebration, a level finish point, and bikes made of a
// tagged root body carrying a controller and a racer record. The race manager is never woken, so nothing of
// the set-up (levels, countdown) runs; the test plays the rider creation and the race start itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.hpp"
#include "support/AdServiceStandIn.hpp"
#include "career/LevelSelection.hpp"
#include "career/RewardManager.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/audio/AudioSource.hpp"
#include "platform/engine/audio/AudioSystem.hpp"
#include "platform/engine/physics/BoxCollider2D.hpp"
#include "platform/engine/physics/Physics2D.hpp"
#include "platform/engine/physics/PhysicsWorld.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/UiModule.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "race/BikeController.hpp"
#include "race/BikerDetails.hpp"
#include "race/GameManager.hpp"
#include "race/LevelCompleteTrigger.hpp"
#include "race/LevelData.hpp"
#include "race/RaceManager.hpp"
#include "race/RankManager.hpp"
#include "race/SmoothFollow.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"
#include "scenes/race/RaceScreen.hpp"
#include "support/EngineFixture.hpp"

namespace racefinish {

// Replaces showing an ad with counting the request, so a test can check how many of each kind the
// finish asked for.
class CountingAds : public testsupport::AdServiceStandIn {
 public:
  void ShowInterstitial() override { ++interstitials; }
  void ShowRewardedAds() override { ++rewarded; }
  int interstitials = 0, rewarded = 0;
};

// Shared by the finish point, the trigger, the camera marker and Cross, so moving the line keeps
// them together.
inline constexpr float kFinishX = 100;

class RaceFinishRig : public testsupport::EngineFixture {
 protected:
  // Shortcuts to three components on one root object. They do not own anything and are valid only
  // as long as the scene lives.
  struct Rider {
    game::BikeController* bike = nullptr;
    game::BikerDetails* details = nullptr;
    engine::Rigidbody2D* body = nullptr;
  };

  void SetUp() override {
    EngineFixture::SetUp();
    engine::Application::SetScreenSize(1920, 1080);
    engine::Prefs::Bind(&prefs_);
    // Makes a physics step 1/60 s instead of the 0.02 s that TearDown restores.
    engine::Time::fixedDeltaTime = 1.0f / 60.0f;
    world_ = std::make_unique<engine::PhysicsWorld>();
    engine::Physics2D::SetGravity({0, 0});
    ui_ = std::make_unique<engine::UiModule>(*engine_);
    tweens_ = std::make_unique<engine::TweenModule>();
    audio_ = std::make_unique<engine::AudioSystem>(engine::AudioBackend::Headless);
    engine::Analytics::Clear();
    game::LevelSelection::levelNumber = 1;
    // Written into prefs_, so it has to come after the Bind above.
    engine::Prefs::SetString("vehiclePurchased", "1000000000");
  }
  void TearDown() override {
    // The scene goes first, while the physics world and the modules still exist for components
    // that use them as they are destroyed. The modules then follow in the reverse of their
    // creation order, with the world last.
    engine_->Shutdown();
    audio_.reset();
    tweens_.reset();
    ui_.reset();
    engine::Physics2D::SetGravity({0, -9.81f});
    world_.reset();
    engine::Prefs::Bind(nullptr);
    // The time scale is static, so a value left by a finished race would change the speed of later
    // tests.
    engine::Time::timeScale = 1;
    engine::Time::fixedDeltaTime = 0.02f;
    game::LevelSelection::levelNumber = 1;
    EngineFixture::TearDown();
  }

  // Builds the scene with the player's bike at x = 0 and one computer rider per entry of `aiStarts`
  // (x positions), all on y = 0 unless `heights` says otherwise.
  void Build(int level, std::vector<engine::Vector2> aiStarts, engine::Vector2 playerStart = {0, 0}) {
    // The parameters are captured by value, so the registered builder does not depend on the
    // arguments of a Build call that has returned.
    engine_->RegisterScene("Race", [=, this](engine::Scene& s) {
      race_ = s.CreateObject("RaceManager").AddComponent<game::RaceManager>();
      s.CreateObject("RewardManager").AddComponent<game::RewardManager>();
      ads_ = s.CreateObject("AdsManager").AddComponent<CountingAds>();

      // Being inactive keeps the component from waking, so it cannot register itself. That is why
      // _instance is assigned by hand after the load.
      auto& managerObject = s.CreateObject("GameManager", nullptr, false);
      gm_ = managerObject.AddComponent<game::GameManager>();
      gm_->levelNumber = level;
      for (const char* name : {"Gplaysound0", "Gplaysound1", "Gplaysound2"})
        gm_->Gplaysound.emplace_back(s.CreateObject(name, nullptr, false).AddComponent<engine::AudioSource>());
      // One of the three sounds is active and the other two are not, so a switch between them is
      // visible in their active state.
      gm_->Gplaysound[0]->gameObject()->SetActive(true);
      gm_->bikeidle = s.CreateObject("bikeidle").AddComponent<engine::AudioSource>();
      gm_->raceCompletePage = &s.CreateObject("raceCompletePage", nullptr, false);
      gm_->bikeRewardPanel = &s.CreateObject("bikeRewardPanel", nullptr, false);
      gm_->rewardBike = s.CreateObject("rewardBike").AddComponent<engine::Image>();
      // Names the pictures by number, so a test can tell which reward was shown. Index 0 holds
      // "RewardBike1" and index 8 holds "RewardBike9".
      for (int i = 1; i <= 9; ++i) {
        engine::Sprite picture;
        picture.name = "RewardBike" + std::to_string(i);
        gm_->RewardBikesA.push_back(picture);
      }
      gm_->stuntBtn = &s.CreateObject("PerformStunts");
      gm_->topBarUI = &s.CreateObject("topBarUI");

      auto& rig = s.CreateObject("CameraRig");
      follow_ = rig.AddComponent<game::SmoothFollow>();
      // The camera is a child of the rig, so it moves with SmoothFollow and keeps its own local
      // offset.
      auto& camera = s.CreateObject("Main Camera", &rig.transform());
      camera.tag = "MainCamera";
      camera.transform().localPosition = {4.5f, -3.6f, 0};
      camera.AddComponent<engine::Camera>();

      // From here on `level` is the scene object and hides the number passed to Build, which was
      // already stored in levelNumber above.
      auto& level = s.CreateObject("Level");
      auto* data = level.AddComponent<game::LevelData>();
      data->finishPoint = &s.CreateObject("FinishPoint", &level.transform());
      data->finishPoint->transform().localPosition = {kFinishX, 0, 0};
      auto& line = s.CreateObject("FinishCollider", &level.transform());
      line.transform().localPosition = {kFinishX, 0, 0};
      auto* area = line.AddComponent<engine::BoxCollider2D>();
      // Around x = 100 this covers x 99 to 101 and y -20 to 20, tall enough for riders placed at
      // different heights.
      area->SetSize({2, 40});
      area->SetIsTrigger(true);
      finish_ = line.AddComponent<game::LevelCompleteTrigger>();
      auto& marker = s.CreateObject("FinishCamera", &level.transform());
      marker.transform().localPosition = {kFinishX + 8, 3, 0};
      finish_->finishCamPos = &marker;
      // Hidden at first, so finding them active later shows that the crossing started the
      // celebration.
      for (const char* name : {"Confetti", "Fireworks"})
        finish_->particleEffs.emplace_back(&s.CreateObject(name, &level.transform(), false));

      engine::Canvas& canvas = game::kit::MakeCanvas(s, "RaceScreen", game::kRaceScreenOrder);
      game::BuildRankingRows(*canvas.gameObject(), *gm_);

      player_ = MakeRider(s, "PlayerBike", "Player", game::controlType::PLAYER, "Ace", playerStart);
      gm_->currentPlayerBike = player_.bike->gameObject();
      // Names come from the index: 0 gives "Ai", 1 gives "Bi", 2 gives "Ci". The second letter is
      // a literal i, not the number.
      for (std::size_t i = 0; i < aiStarts.size(); ++i) {
        Rider ai = MakeRider(s, "AiBike" + std::to_string(i), "Opponent", game::controlType::AI,
                             std::string(1, static_cast<char>('A' + i)) + "i", aiStarts[i]);
        // The tracker's list holds the computer riders; the player is reached through
        // currentPlayerBike instead. ais_ is filled in the same order, so ais_[n] is the rider
        // placed at aiStarts[n].
        race_->currentAiBikes.emplace_back(ai.bike);
        ais_.push_back(ai);
      }
    });
    engine_->LoadSceneNow("Race");
    // Assigned before the first step, so code that looks up the manager during that step finds it.
    game::GameManager::_instance = gm_;
    Step();
  }

  // Puts the body, collider, controller and racer record on one tagged root, so a collider
  // touching the finish leads straight to its rider. The tag tells the player from the opponents.
  Rider MakeRider(engine::Scene& s, const std::string& object, const char* tag, game::controlType type,
                  std::string name, engine::Vector2 at) {
    auto& root = s.CreateObject(object);
    root.tag = tag;
    root.transform().localPosition = {at.x, at.y, 0};
    Rider r;
    r.body = root.AddComponent<engine::Rigidbody2D>();
    r.body->SetGravityScale(0);
    root.AddComponent<engine::BoxCollider2D>()->SetSize({1.6f, 0.8f});
    r.bike = root.AddComponent<game::BikeController>();
    r.bike->controltype = type;
    r.details = root.AddComponent<game::BikerDetails>();
    r.details->name = std::move(name);
    return r;
  }

  // What the rider creation and the countdown do: hand the racers over, then start the race.
  void StartRace() {
    // The tracker needs its racers before the race starts, since the standings are made from that
    // list.
    race_->InsertAllRacersInList();
    race_->StartRace();
    Step();
  }
  // Puts the rider into the finish area; the crossing is reported on the next physics step.
  void Cross(const Rider& r) {
    // Changes x alone. The rider keeps its height, so it has to be within the trigger's reach of
    // about 20 above or below y = 0.
    r.body->SetPosition({kFinishX, r.body->position().y});
    Step(2);
  }
  // Find sees active objects only, so false means either hidden or not there at all; a misspelt
  // name also reads as inactive.
  bool Active(const char* name) const { return engine::GameObject::Find(name) != nullptr; }
  // Returns the row texts in the order of txtRanks. The rows must exist, so call it after Build.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (auto& t : game::RankManager::instance->txtRanks) out.push_back(t->text);
    return out;
  }

  engine::PrefsStore prefs_;
  std::unique_ptr<engine::PhysicsWorld> world_;
  std::unique_ptr<engine::UiModule> ui_;
  std::unique_ptr<engine::TweenModule> tweens_;
  std::unique_ptr<engine::AudioSystem> audio_;
  // These pointers are null until Build runs and refer to objects of the loaded scene, so they
  // must not be used after the engine shuts down.
  game::RaceManager* race_ = nullptr;
  game::GameManager* gm_ = nullptr;
  game::SmoothFollow* follow_ = nullptr;
  game::LevelCompleteTrigger* finish_ = nullptr;
  CountingAds* ads_ = nullptr;
  Rider player_;
  std::vector<Rider> ais_;
};

}  // namespace racefinish
