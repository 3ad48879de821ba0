#pragma once
// The lobby page: the player's card and one card per computer opponent, each pretending to connect, and a
// check every second that asks the level page for the race once every shown opponent is in. One page serves
// the whole run: it is kept across scene loads (so the race can read the opponents' names), hidden whenever
// a scene loads and shown afresh by the level page on the next visit.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/render/Sprite.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "profile/OnlinePlayerDetails.hpp"

namespace game {

class Multiplayerpage : public engine::Behaviour {
 public:
  static constexpr std::string_view kDefaultName = "VI Radavi";
  static constexpr float kPlayerConnectDelay = 2;
  static constexpr float kCheckPeriod = 1;
  static constexpr float kTwoRacersX = 370;
  static constexpr float kFourRacersX = 200;
  static constexpr float kSixRacersX = 0;

  static inline engine::Ref<Multiplayerpage> _instance;

  int imgnumber = 0;
  std::vector<engine::Sprite> allSprites;
  engine::Ref<engine::Image> playerImage;
  engine::Ref<engine::Text> playerName;
  engine::Ref<engine::Text> playerConnectingTxt;
  engine::Ref<engine::GameObject> playerLoadingImg;
  engine::Ref<engine::GameObject> popup;
  std::vector<engine::Ref<engine::GameObject>> aiIcons;
  bool isConnected = false;
  // The shown opponents' names in display order, as the race labels its riders; kept in step with the slots,
  // so a slot that has not connected yet reads empty.
  std::vector<std::string> ais;
  std::vector<engine::Ref<OnlinePlayerDetails>> onlinePlayers;
  float delayToDots = 0.3f;
  bool canStartGame = false;
  bool rotate = false;

  Multiplayerpage();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  engine::Routine DotsRoutine();
  void StopLoadingImg();
  void CheckPlayersConnectivity();
  // Copies the slots' names into `ais`; the slots call it when they draw a name.
  void RefreshNames();

 private:
  bool duplicate_ = false;
  engine::Color connectingColor_ = engine::Color::white();
  engine::SceneManager::ListenerId sceneLoaded_ = 0;
  bool listening_ = false;
};

}  // namespace game
