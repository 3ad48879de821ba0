#pragma once
// The rating pop-up: five stars; four or five lead to the store page, fewer to a thank-you button. Either
// answer records "IsRated" (so the policy stops offering the page) and tells the subscribers. Opened by the
// policy after the levels it lists; other pages reach it through its instance once it is in the scene.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

using RateSuccessCheck = std::function<void()>;

class RatePage : public engine::Behaviour {
 public:
  static constexpr int kStoreStars = 4;  // this many stars or more lead to the store

  static inline engine::Ref<RatePage> instance;
  // Told after every answer, rate or thank-you.
  static inline std::vector<RateSuccessCheck> RateSuccessCallBack;

  engine::Ref<engine::GameObject> PopUp;
  std::vector<engine::Ref<engine::GameObject>> FillStars;  // star 1 first
  engine::Ref<engine::GameObject> RateBtn;
  engine::Ref<engine::GameObject> ThankYouBtn;
  engine::Ref<engine::Text> Desc;
  // The game's store listing; empty opens nothing.
  std::string StoreUrl;

  RatePage();
  void Awake() override;

  virtual void Open();
  void StarClick(int StarCount);
  void RateClick();
  void ThankYouClick();
  void Close();

 private:
  void Answered();
};

}  // namespace game
