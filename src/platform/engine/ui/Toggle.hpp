#pragma once
// An on/off switch. A click (or a press by name) flips it; graphic (the check mark) is shown while on.
// SetIsOn notifies onValueChanged when the value changes; SetIsOnWithoutNotify does not.
#include "platform/engine/Automatable.hpp"
#include "platform/engine/ui/Selectable.hpp"
#include "platform/engine/ui/UiEvent.hpp"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public Pressable {
 public:
  ~Toggle() override;

  UiEvent<bool> onValueChanged;
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  ToggleGroup* group() const;
  void SetGroup(ToggleGroup* group);

  bool Press() override;
  void OnPointerClick(const PointerEventData& event) override;
  void OnEnable() override;
  void Start() override;

 private:
  void Set(bool value, bool notify);
  void ShowGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace engine
