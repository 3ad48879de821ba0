#pragma once
// The garage page of the menu: browse the bikes one at a time with their name, power figures and stat bars,
// buy one with coins or unlock it by a rewarded ad, and select an owned one for the next race. Ownership is
// the stored string of one character per bike ('1' owned). The selected bike (counted from 0, in garage order)
// outlives the menu scene, so the race rides it and the garage shows it again on the way back.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class Upgrade : public engine::Behaviour {
 public:
  static constexpr const char* kAllOwned = "1111111111";
  static constexpr const char* kNoneOwned = "0000000000";
  static constexpr float kChangeDelay = 0.5f;
  static constexpr float kStatStep = 0.05f;

  static inline engine::Ref<Upgrade> instance;   // set when created
  static inline engine::Ref<Upgrade> _instance;  // set when the page first starts
  engine::Ref<engine::GameObject> clickToStart;
  engine::Ref<engine::GameObject> notEnoughCoins;
  engine::Ref<engine::GameObject> myCar;
  std::vector<engine::Ref<engine::GameObject>> myCars;
  static inline int carIndex = 0;
  engine::Ref<engine::GameObject> nextBtn;
  engine::Ref<engine::GameObject> previousBtn;
  engine::Ref<engine::GameObject> selectBtn;
  engine::Ref<engine::GameObject> buyBtn;
  engine::Ref<engine::GameObject> GetFreeBtn;
  engine::Ref<engine::Text> priceText;
  int vehicleCost = 0;
  std::vector<int> vehicleCostArray;
  engine::Ref<engine::Text> totalCoinsText;
  int totalCoins = 0;
  std::string vehiclePurchasedStr;
  engine::Ref<engine::GameObject> ShareBtn;
  engine::Ref<engine::GameObject> loading;
  engine::Ref<engine::Image> loadingBar;
  engine::Ref<engine::Text> truckPowerTxt;
  engine::Ref<engine::Text> truckTorqueTxt;
  engine::Ref<engine::Text> truckWeightTxt;
  engine::Ref<engine::Text> truckChassisTxt;
  engine::Ref<engine::Text> vehicleNameTxt;
  std::vector<std::string> vehicleSpeed;
  std::vector<std::string> vehicleGrip;
  std::vector<std::string> vehiclePower{"410 HP", "460 HP", "510 HP", "310 HP", "450 HP",
                                        "510 HP", "480 HP", "540 HP", "680 HP", "476 HP"};
  std::vector<std::string> vehicleWeight;
  std::vector<std::string> vehicleName{
      "HONDA CRF450R ",  "HUSQVARNA FC450", "450_SX-F",    "KTM 450SX-F",     "SUZUKI RM-Z450", "TM RACING MX450",
      "YAMAHA YZ450F",   "HUSQVARNA FC350", "KTM 350SX-F", "TM RACING MX300", "HONDA CRF250R",  "HUSQVARNA FC250",
      "HUSQVARNA TC250", "KAWASAKI KX250F", "KTM 250SX-F", "Rondai",          "Huget",          "Cherystler",
      "Amber",           "Taxi Cab",        "Quand Yover", "Cherystler",      "Blue Star",      "Quand Yover",
      "Denaulto",        "Tinky",           "Flipper",     "Rordai",          "Police Car",     "Luxury lane"};
  engine::Ref<engine::Image> bikePerformance;
  engine::Ref<engine::Image> bikeSpeed;
  engine::Ref<engine::Image> bikeAcceleration;
  engine::Ref<engine::Camera> mainCam;
  engine::Vector3 camInitPos;
  engine::Vector3 camInitRotation;
  engine::Ref<engine::GameObject> bikesParent;

  Upgrade();
  // The live garage is known from its creation on, so a reader that comes before its first frame finds it.
  void Awake() override {
    instance = this;
    _instance = this;
  }
  void Start() override;
  void OnEnable() override;

  void NextClick();
  void PreviousClick();
  void ChangeNextCar();
  void ChangePreviousCar();
  void CheckBuyBtn();
  void CheckBuyBtuttons();
  bool CarUnlockCheck(int index);
  void ChangeTruckDetails();
  void FillBikeDetails(float value);
  void DecreaseBikeDetails(float value);
  void BuyClick(int index);
  engine::Routine NotEnoughCoin();
  void delayAnim();
  void FreeClick(int index);
  // The store side of an unlock: bike `index` owned in the stored string, with or without a live garage;
  // false for an index the string cannot hold.
  static bool WriteOwned(int index);
  void UpdateCoinText();
  void ShareClick();
  void SelectClick();
  void BikeTweenGo();
  void BikeTweenComeBackNxt();

 private:
  int LastIndex() const { return static_cast<int>(myCars.size()) - 1; }
  bool Changing() const;
  void ShowBike(int index);
  void AddToStatBars(float value);
  void SetBrowseEnabled(bool enabled);
  // WriteOwned, and the page's copy of the string follows.
  bool MarkOwned(int index);

  engine::RoutineHandle notEnough_;
};

}  // namespace game
