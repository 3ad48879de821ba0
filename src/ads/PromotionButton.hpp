#pragma once
// The base of the promotion buttons: when it first starts it attaches BuyClicked to the click of the button
// on its own object. A button without a Button component is logged and stays inert.
#include "platform/engine/Behaviour.hpp"

namespace game {

class AdManager;

class PromotionButton : public engine::Behaviour {
 public:
  void Start() override;
  virtual void BuyClicked() = 0;

 protected:
  // Logs the click, then hands the live policy (if any) to `call`.
  template <typename Call>
  void Click(const char* line, Call call) {
    LogClick(line);
    if (AdManager* policy = Policy()) call(*policy);
  }

 private:
  static void LogClick(const char* line);
  static AdManager* Policy();
};

}  // namespace game
