#pragma once
// The racer record on each bike's root object: the name and icon shown for the rider, the icon that pops up
// above the bike now and then, the floating name label, the running race time and the straight distance to
// the level's finish point.
#include <string>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/render/Sprite.hpp"
#include "platform/engine/render/TextMesh.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class BikerDetails : public engine::Behaviour {
 public:
  static constexpr float kNameDelay = 5.0f;
  static constexpr float kIconShownScale = 0.3f;

  BikerDetails();

  std::string name;
  engine::Sprite icon;
  engine::Ref<engine::GameObject> iconHolder;
  float distance = 0;  // to the finish point, world units
  engine::Ref<engine::Text> distanceTxt;
  engine::Ref<engine::TextMesh> meshText;
  float currentTime = 0;  // seconds of race
  bool stopCurrentTime = false;

  void Start() override;
  void Update() override;

  // The two halves of the icon's pop-up; each schedules the other.
  void TweenIconZero();
  void TweenIconOne();

 private:
  void ShowName();
};

}  // namespace game
