#pragma once
// Fills its horizontal image from the left up to where a marker stands: the part of a progress bar already
// ridden, trailing the player's marker wherever something moves it.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"

namespace game {

class FillToMarker : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> marker;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  // Looked up each time it is shown.
  engine::Ref<engine::Image> image_;
  engine::Ref<engine::RectTransform> box_;
};

}  // namespace game
