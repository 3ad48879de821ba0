#pragma once
// An icon and a caption centred together as one group on a button's face. The group is measured again whenever
// the caption changes (a change of language, a caption the page rewrites), so a longer word pushes the icon out
// and a shorter one pulls it back in; a caption wider than the face shrinks to the room there is.
#include <string>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Object.hpp"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game::kit {

class IconCaption : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> caption;
  engine::Ref<engine::RectTransform> captionRect;
  engine::Ref<engine::RectTransform> iconRect;
  engine::Vector2 face;  // the face's size the group centres in
  float iconSide = 0;
  float gap = 0;

  // Places both for the caption as it is now.
  void Layout();

  void OnEnable() override { Layout(); }
  void LateUpdate() override;

 private:
  std::string laidOut_;
  bool done_ = false;
};

}  // namespace game::kit
