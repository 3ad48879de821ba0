/*
 * Declares a notice that is reached through a shared reference and closed by deactivating its own
 * object.
 */
#pragma once
// A small "coins added" notice over the menu.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class CoinsAddedPopUp : public engine::Behaviour {
 public:
  // Filled in by Awake; if another instance wakes later, it takes the place of the earlier one.
  static inline engine::Ref<CoinsAddedPopUp> _instance;
  static CoinsAddedPopUp* instance() { return _instance.get(); }

  engine::Ref<engine::GameObject> PopUp;
  engine::Ref<engine::Button> CloseBtn;
  engine::Ref<engine::Text> Desc;
  engine::Ref<engine::Text> RewardDesc;

  CoinsAddedPopUp();

  void Awake() override;
  void Close();
};

}  // namespace game
