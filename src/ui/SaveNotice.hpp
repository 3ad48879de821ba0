#pragma once
// Shows `strip` while the preference store says saving fails (a full disk, an unusable data folder, a lock
// held elsewhere for long), hides it once saving works again. Sits on an object that stays active, since it
// switches the strip itself.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

class SaveNotice : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> strip;

  void Start() override;
  void Update() override;

 private:
  void Show(bool failing);

  bool shown_ = false;
};

}  // namespace game
