#pragma once
// The level-selection page of the menu: the career of the chosen race size, one button image per level with
// its lock and next-level badges (children 1 and 2), and the countdown into the race. The chosen level must
// outlive the menu scene: the race reads it when it is set up and the finish line moves it on, so the value
// is kept in static storage while the page itself (and its instance) lives and dies with the menu scene.
#include <string_view>
#include <vector>

#include "career/ModeSelection.hpp"
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/Sprite.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class LevelSelection : public engine::Behaviour {
 public:
  static constexpr int kLevelsPerRaceSize = 30;
  static constexpr int kLastCountdownStep = 5;

  int lockedlevel_twoplayer = 0;
  int lockedlevel_fourplayer = 0;
  int lockedlevel_sixplayer = 0;
  engine::Ref<engine::GameObject> loadingpanel;
  engine::Ref<engine::Text> loadingtime;
  int countdowntime = 1;
  static inline engine::Ref<LevelSelection> _instance;
  static inline int levelNumber = 1;
  std::vector<engine::Ref<engine::Image>> levels;
  engine::Ref<engine::Text> totalCoinText;
  int moveValue = 1500;
  engine::Ref<engine::GameObject> multiPlayerConnectingPage;
  engine::Ref<engine::GameObject> levelselecting_panel;
  engine::Sprite lockSprite;
  engine::Sprite unLockSprite;

  LevelSelection();
  void Start() override;
  void OnEnable() override;

  void CheckLevelImages();
  void UpdateCoinText();
  void AllImagesScaleOne();
  void SelectLevel(int currentLevel);
  engine::Routine loading();
  void OpenMultiplayerConnectingPage();
  // The lobby calls this once its opponents are in.
  void LoadIngame();
  void GoToInGame();

  // The stored count of unlocked levels for a race size; an unknown size has none.
  static std::string_view UnlockKey(ModeSelection::NoOfRacers size);

 private:
  void SetBadges(engine::Image& level, bool lockBadge, bool nextBadge, const engine::Sprite& face);
  void PopIn();

  engine::RoutineHandle countdown_;
};

}  // namespace game
