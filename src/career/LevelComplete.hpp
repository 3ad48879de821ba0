#pragma once
// The level-complete page of the race scene: pays the race's coins, advances the career of the race size,
// judges the place against the one needed, shows the finishers with their times and leads on.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/localization/LocalizeStringEvent.hpp"

namespace game {

class LevelComplete : public engine::Behaviour {
 public:
  // The hints for a missed place, by race size.
  static constexpr const char* kHintTwoPlayers = "YOU MUST COME \n 1st POSITION TO UNLOCK NEXT LEVEL.";
  static constexpr const char* kHintFourPlayers = "YOU MUST COME ATLEAST\n 2nd POSITION TO UNLOCK NEXT LEVEL.";
  static constexpr const char* kHintSixPlayers = "YOU MUST COME ATLEAST\n 3rd POSITION TO UNLOCK NEXT LEVEL.";
  // The player's row in the finisher table.
  static constexpr engine::Color kMyRowTint{105 / 255.0f, 236 / 255.0f, 97 / 255.0f, 171 / 255.0f};

  int twox = 0;                                            // twice the last granted reward
  int onex = 0;                                            // the last granted reward, paid again by the doubling
  std::array<engine::Ref<engine::Text>, 2> Playername;     // shown when the player won a two-racer race
  std::array<engine::Ref<engine::Text>, 2> Otherbikename;  // shown when the rival won it
  static inline engine::Ref<LevelComplete> _instance;      // set when the page starts
  static inline engine::Ref<LevelComplete> instance;       // set when the page is created
  engine::Ref<engine::Text> totalCoinsText;
  engine::Ref<engine::Text> levelRewardTxt;
  static inline bool isLevelComplete = false;  // the menu opens on level selection after a race
  int levelCoins = 0;
  std::string myPlayerName;
  engine::Ref<engine::Text> completeHelpTxt;
  std::vector<engine::Ref<engine::Text>> rankNames;    // one finisher row per place; the row is the parent
  std::vector<engine::Ref<engine::Text>> timeDetails;  // one finish time per place
  engine::Ref<engine::Text> continueBtnTxt;
  engine::Ref<engine::Image> bG;
  engine::Ref<engine::GameObject> continueBtn;
  engine::Ref<engine::GameObject> completePannel;
  engine::Ref<engine::Button> Two_x;
  static inline int btnIndex = 0;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

  // Judges the place in the race size and pays the reward for it.
  void CheckPlayerRank();
  // Advances the career of the race size once per race (a second call finds nothing to do).
  void UpdateLevelsUnlock();
  // Pays the race's coins into the wallet; the race's coin count starts again from nothing.
  void GiveRewards(int reward);
  void UpdateCoinText(int coins);

  // The rewarded ad with the doubling reward lands here.
  void Two_X();
  void DoubleScore();
  void WatchVideoButtonClick();
  void ContinueBtnClick();
  void LoadMainMenu();
  void TweenInNames();

 private:
  // A finisher row's background, looked up once for its label; the table is filled every frame.
  struct KeptBackground {
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> image;
  };

  void FillFinisherTable();
  engine::Image* RowBackground(std::size_t place);
  static void SetShown(const engine::Ref<engine::Text>& label, bool shown);

  std::vector<KeptBackground> rowBackgrounds_;
  engine::Ref<engine::LocalizeStringEvent> hintFollower_, continueFollower_;
};

}  // namespace game
