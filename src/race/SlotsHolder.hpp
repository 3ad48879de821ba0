/*
 * Keeps the ranking slots hidden: the slot objects are switched off at the start and again on
 * every update, so one activated elsewhere does not stay visible.
 */
#pragma once
// Holds the ranking slot images of the race screen.
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Image.hpp"

namespace game {

class SlotsHolder : public engine::Behaviour {
 public:
  static inline engine::Ref<SlotsHolder> _instance;
  std::vector<engine::Ref<engine::Image>> slotsHolder;
  std::vector<engine::Ref<engine::Image>> slotIcons;
  std::vector<engine::Ref<engine::GameObject>> slot;

  void Awake() override { _instance = this; }
  void Start() override { HideSlots(); }
  void Update() override { HideSlots(); }

 private:
  void HideSlots();
};

}  // namespace game
