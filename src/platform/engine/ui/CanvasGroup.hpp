#pragma once
// Fades and switches a whole branch of the interface: alpha multiplies everything drawn under it,
// interactable false greys out and blocks every Selectable under it, blocksRaycasts false lets the pointer
// pass through to what lies behind. Groups multiply down the hierarchy unless ignoreParentGroups is set.
#include "platform/engine/Automatable.hpp"
#include "platform/engine/Component.hpp"

namespace engine {

class GameObject;

class CanvasGroup : public Component, public ColorTarget {
 public:
  CanvasGroup();
  ~CanvasGroup() override;

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // A fade tween drives the alpha through the tint interface.
  Color GetColor() const override { return {1, 1, 1, alpha}; }
  void SetColor(Color color) override { alpha = color.a; }

  // What the groups on the object and above it allow. With no group alive anywhere (most screens), these
  // answer without walking the parents.
  static float GroupAlpha(const GameObject& object);
  static bool GroupsAllowInteraction(const GameObject& object);
  static bool GroupsBlockRaycasts(const GameObject& object);
  static bool AnyAlive() { return alive_ > 0; }

 private:
  static inline int alive_ = 0;
};

}  // namespace engine
