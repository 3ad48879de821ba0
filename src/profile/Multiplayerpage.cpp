#include "profile/Multiplayerpage.hpp"

#include "career/LevelSelection.hpp"
#include "career/ModeSelection.hpp"
#include "menu/AudioClipManager.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Scene.hpp"
#include "profile/LobbyCard.hpp"

namespace game {

namespace {

constexpr int kConnectedSound = 2;

// How many opponent cards a race size shows and where the panel then sits; none for an unknown size.
struct Layout {
  int slots = 0;
  float x = 0;
};

Layout LayoutFor(ModeSelection::NoOfRacers size) {
  switch (size) {
    case ModeSelection::NoOfRacers::two:
      return {1, Multiplayerpage::kTwoRacersX};
    case ModeSelection::NoOfRacers::four:
      return {3, Multiplayerpage::kFourRacersX};
    case ModeSelection::NoOfRacers::six:
      return {5, Multiplayerpage::kSixRacersX};
  }
  return {};
}

}  // namespace

Multiplayerpage::Multiplayerpage() {
  RegisterInvokable("StopLoadingImg", [this] { StopLoadingImg(); });
  RegisterInvokable("CheckPlayersConnectivity", [this] { CheckPlayersConnectivity(); });
}

void Multiplayerpage::Awake() {
  if (_instance && _instance.get() != this) {
    engine::Log::Info("A duplicate Multiplayerpage instance was found and destroyed");
    duplicate_ = true;
    engine::Destroy(gameObject());
    return;
  }
  engine::Log::Info("Multiplayerpage instance is being set");
  _instance = this;
  engine::DontDestroyOnLoad(gameObject()->transform().root()->gameObject());
  if (playerConnectingTxt) connectingColor_ = playerConnectingTxt->color;
  // The race and the menu's other pages never show the lobby; the level page opens it again when wanted.
  sceneLoaded_ = engine::SceneManager::AddSceneLoaded([this](engine::Scene&) {
    if (gameObject()) gameObject()->SetActive(false);
  });
  listening_ = true;
}

void Multiplayerpage::OnDestroy() {
  if (listening_) engine::SceneManager::RemoveSceneLoaded(sceneLoaded_);
  listening_ = false;
}

void Multiplayerpage::OnEnable() {
  if (duplicate_) return;
  imgnumber = engine::Prefs::GetInt("playerimage", 0);
  if (playerImage) {
    if (imgnumber >= 1 && imgnumber <= static_cast<int>(allSprites.size()))
      playerImage->sprite = allSprites[static_cast<std::size_t>(imgnumber - 1)];
    else
      engine::Log::Warning("imgnumber out of range: {0}. allSprites length: {1}", imgnumber, allSprites.size());
  }
  if (playerName) {
    const std::string stored = engine::Prefs::GetString("playername", kDefaultName);
    playerName->text = stored.empty() ? std::string(kDefaultName) : stored;
  }
  if (popup && playerImage && !aiIcons.empty()) {
    playerImage->gameObject()->SetActive(true);
    for (auto& slot : aiIcons)
      if (slot) slot->SetActive(false);
    const ModeSelection::NoOfRacers size = ModeSelection::noOfRacers;
    if (size == ModeSelection::NoOfRacers::four) engine::Log::Info("fourrrrrrrrr");
    const Layout layout = LayoutFor(size);
    if (layout.slots > 0) popup->transform().localPosition.x = layout.x;
    for (std::size_t i = 0; i < aiIcons.size() && i < static_cast<std::size_t>(layout.slots); ++i)
      if (aiIcons[i]) aiIcons[i]->SetActive(true);
  }

  // Every visit starts the player's side afresh: the last visit's opponents must not start this race
  // before the player has connected.
  isConnected = false;
  canStartGame = false;
  ais.clear();
  onlinePlayers.clear();
  if (playerLoadingImg) playerLoadingImg->SetActive(true);
  if (playerConnectingTxt) playerConnectingTxt->color = connectingColor_;
  StartRoutine(DotsRoutine());
  rotate = true;
  Invoke("StopLoadingImg", kPlayerConnectDelay);
  InvokeRepeating("CheckPlayersConnectivity", 0, kCheckPeriod);
}

void Multiplayerpage::OnDisable() {
  // A hidden page neither connects the player nor asks for the race: the level page that would load it
  // may be gone with its scene.
  CancelInvoke("StopLoadingImg");
  CancelInvoke("CheckPlayersConnectivity");
}

void Multiplayerpage::Update() {
  if (rotate && playerLoadingImg) TurnSpinner(*playerLoadingImg);
}

engine::Routine Multiplayerpage::DotsRoutine() {
  return ConnectingDots(playerConnectingTxt, isConnected, delayToDots, [] {
    if (AudioClipManager* sounds = AudioClipManager::Instance()) sounds->Play(kConnectedSound);
  });
}

void Multiplayerpage::StopLoadingImg() {
  isConnected = true;
  if (playerLoadingImg) playerLoadingImg->SetActive(false);
  // The shown cards in display order, so the race's riders are named as the lobby lists them.
  onlinePlayers.clear();
  for (const auto& slot : aiIcons) {
    if (!slot || !slot->activeInHierarchy()) continue;
    if (OnlinePlayerDetails* details = slot->GetComponent<OnlinePlayerDetails>()) onlinePlayers.emplace_back(details);
  }
  RefreshNames();
}

void Multiplayerpage::RefreshNames() {
  ais.clear();
  for (const auto& slot : onlinePlayers) ais.push_back(slot ? slot->name : std::string());
}

void Multiplayerpage::CheckPlayersConnectivity() {
  if (onlinePlayers.empty() || canStartGame) return;
  const Layout layout = LayoutFor(ModeSelection::noOfRacers);
  if (layout.slots == 0) return;
  for (std::size_t i = 0; i < static_cast<std::size_t>(layout.slots); ++i)
    if (i >= onlinePlayers.size() || !onlinePlayers[i] || !onlinePlayers[i]->isConnected) return;
  canStartGame = true;
  // Once asked, the race loads once: asking again every second would reload it.
  CancelInvoke("CheckPlayersConnectivity");
  if (LevelSelection* levels = LevelSelection::_instance.get()) levels->LoadIngame();
}

}  // namespace game
