#pragma once
// A button: a pointer that comes down and goes up on it, or a press by name from automation, runs onClick
// once, if the button is usable.
#include "platform/engine/Automatable.hpp"
#include "platform/engine/ui/Selectable.hpp"
#include "platform/engine/ui/UiEvent.hpp"

namespace engine {

class Button : public Selectable, public Pressable {
 public:
  UiEvent<> onClick;

  // Runs onClick once when usable; false (and nothing runs) otherwise.
  bool Press() override;
  void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace engine
