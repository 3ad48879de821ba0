#pragma once
// Base of the widgets a player presses: it follows the pointers held on it, shrinks its object's drawing to
// pressedScale and darkens its target graphic while held, and greys it out while it cannot be used. The
// press look never changes the Transform (tweens own that) and never moves the widget's hit area.
// Usable means: interactable, active and enabled, and every CanvasGroup above allows interaction.
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Object.hpp"

namespace engine {

class Graphic;

class Selectable : public Behaviour {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // null: the graphic on this object
  float pressedScale = 0.94f;
  Color pressedTint{0.82f, 0.82f, 0.82f, 1.0f};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.75f};
  float disabledGrey = 0.85f;

  bool IsInteractable() const;
  bool isPressed() const { return !pressers_.empty(); }
  // Scale the canvas applies to this object's drawing (animated towards pressedScale while held).
  float visualScale() const { return visualScale_; }
  Graphic* ResolvedTargetGraphic() const;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;

 protected:
  // Selects this widget in the current event system, when there is one.
  void SelectSelf();
  void RefreshLook();

 private:
  std::vector<int> pressers_;  // pointer ids holding it
  float visualScale_ = 1.0f;
};

}  // namespace engine
