#pragma once
// The main menu page: the wallet, the rider's avatar and name, the bikes on display bobbing up and down, and
// the Play button that starts the way into a race (garage, race size, level). Its start marks that the race
// is entered through the menu, so the race uses the menu's choices.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/render/Sprite.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class Menu : public engine::Behaviour {
 public:
  static constexpr float kBikeRise = 3.0f;         // units
  static constexpr float kBikeRiseSeconds = 2.0f;  // each way

  static inline engine::Ref<Menu> _instance;

  engine::Ref<engine::Text> totalCoinsText;
  engine::Ref<engine::Text> title;  // not written
  engine::Ref<engine::GameObject> avatarSelectionPage;
  std::vector<engine::Ref<engine::GameObject>> bikes;
  std::vector<engine::Sprite> playerimage;  // by the "playerimage" key
  engine::Ref<engine::Image> player;
  engine::Ref<engine::Text> playername;
  engine::Ref<engine::GameObject> freeCoinsStore;
  std::string storeListingUrl = "https://play.google.com/store/apps/details?id=com.dirtline.bikeracing";

  Menu();

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  void TweenBikes();
  void GetProfile();
  void UpdateCoinText();
  void PlayClick();
  void play_ad();
  void SpinCross_RC_AD();
  void RateUs();

 private:
  engine::Routine PlayClickRoutine();
};

}  // namespace game
