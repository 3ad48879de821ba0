#pragma once
// The manager of the race scene: chooses level and bike, offers the snow level, counts down, runs the
// level-1 hints, counts coins, plays the race sounds and voice lines, pauses, resumes, retries and goes home.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/audio/AudioClip.hpp"
#include "platform/engine/audio/AudioSource.hpp"
#include "platform/engine/render/Sprite.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/localization/LocalizeStringEvent.hpp"
#include "race/BikeEnums.hpp"

namespace game {

class SmoothFollow;

enum class playVs { onePlayer = 0, twoPlayers = 1, fourPlayers = 2, sixPlayers = 3 };

class GameManager : public engine::Behaviour {
 public:
  static inline engine::Ref<GameManager> _instance;
  static inline bool cameFromMenu = false;
  static constexpr const char* help = "help";

  GameManager();

  engine::Ref<engine::GameObject> PausePannel;
  engine::Ref<engine::GameObject> raceCompletePage;
  engine::Ref<engine::GameObject> bikeRewardPanel;
  engine::Ref<engine::GameObject> stuntBtn;
  std::vector<engine::Ref<engine::GameObject>> playerBikes;
  std::vector<engine::Prefab> aiBikes;  // templates of the computer riders
  // Level n at element n-1; an empty element is a level whose file is missing or damaged.
  std::vector<engine::Ref<engine::GameObject>> levels;
  int levelNumber = 1;
  int bikeNumber = 1;
  engine::Ref<engine::GameObject> myLevel;
  engine::Ref<engine::GameObject> currentPlayerBike;
  engine::Ref<engine::Text> raceCountDownTxt;
  engine::Ref<engine::GameObject> raceCountDownPopup;
  engine::Ref<engine::GameObject> loading;
  engine::Ref<engine::GameObject> desertTheme, greenTheme, snowTheme, snowParticleEffect;
  engine::Ref<engine::GameObject> startStand;
  engine::Prefab startStandPrefab;  // copies of the stand for the computer riders
  std::vector<engine::Ref<engine::GameObject>> startStandList;
  engine::Ref<engine::GameObject> topBarUI;
  engine::Prefab fireEffect;
  engine::Ref<engine::GameObject> coinScore;
  engine::Ref<engine::GameObject> resettingImg;
  engine::Ref<engine::GameObject> helpImg;
  engine::Ref<engine::GameObject> ObjPanel;
  int aiCount = 0;
  playVs PlayVs = playVs::twoPlayers;
  std::shared_ptr<engine::AudioClip> playBgSound;
  engine::Ref<engine::AudioSource> playBg;
  std::vector<engine::Ref<engine::AudioSource>> contdown;    // "3", "2", "1", "GO"
  std::vector<engine::Ref<engine::AudioSource>> Gplaysound;  // riding, finish, level-complete music
  engine::Ref<engine::AudioSource> Coinscollect;
  engine::Ref<engine::AudioSource> bikeidle;
  bool isInsertedAleardy = false;
  engine::Ref<engine::Text> Levelnumber;
  float textSize = 5;
  engine::Ref<engine::Image> rewardBike;
  std::vector<engine::Sprite> RewardBikesA;
  engine::Ref<engine::GameObject> accelerateUi;
  engine::Ref<engine::GameObject> stuntTut;
  std::vector<std::shared_ptr<engine::AudioClip>> engagingVoice;
  engine::Ref<engine::AudioSource> engagingVoiceClip;
  int engaingVoiceNo = -1;
  engine::Ref<engine::GameObject> snowPanel;
  bool isSnowLevelGranted = false;
  bool isSnowLevel = false;
  engine::Ref<SmoothFollow> camFollow;

  void Awake() override;
  void Start() override;

  // Buttons of the race screen.
  void OkObj();
  void HelpContinueClick();
  void Pausefunc();
  void Resume();
  void Reset();
  void Home();
  void PerformStunts();
  void RewardedAdForSnowLevel();
  void AfterSnowLevelCheck();
  void WatchAdBike();
  void CloseRewardPanel();

  // Called by the other parts of the race.
  void SetLevelsAndBikes();
  void SetFalseTut();
  void ShowStuntTut();
  void PlayStuntSound();
  void EngagingVoiceLines();
  void coinCount();
  void Count();
  void PlayRaceWinSound();
  void PlayRaceLooseSound();
  void HideIngameUI();
  void HideEnvironment();
  void EnableEnvironment();
  void ShowLevelFail();

  // Computer riders: made one frame after the level and bike are chosen, beside the player at the start.
  static constexpr const char* kDefaultPlayerName = "You";
  static constexpr const char* kUnnamedPlayer = "VI Radavi";  // what the menu shows for a rider without a name
  void GenerateAiBike();
  void InsertPlayerRankImage();
  void Set2PlayerDifficulty();
  static Difficulty DifficultyForLevel(int levelNumber);

  int levelIndex() const { return levelIndex_; }
  // The level this race was to ride when it has no level of that number (the race then goes home); 0 else.
  int missingLevel() const { return missingLevel_; }
  int bikeIndex() const { return bikeIndex_; }

 private:
  engine::Routine RaceCountDown(float waitTime);
  engine::Routine CountdownStep(int step, const char* caption);
  engine::Routine CoinSoundRoutine();
  engine::Routine CoinScoreRoutine();
  void CreateRider(std::size_t templateIndex, float zOffset, std::size_t names, std::size_t icons,
                   std::size_t distances, std::size_t lobby);
  void StartCountdown();
  void FadeCaption();
  static void ShowInterstitialIf(const char* remoteSwitch, bool logRemote);
  static void LoadHome();
  static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
  static void SetShown(const engine::Ref<engine::AudioSource>& source, bool shown);

  engine::Ref<engine::LocalizeStringEvent> countdownFollower_;  // "GO" in the selected language

  int levelIndex_ = 0;
  int missingLevel_ = 0;
  int bikeIndex_ = 0;
};

}  // namespace game
