/*
 * Multiplies world x by the shared factor, so objects spread out from x 0: at 1.25, 4 becomes 5
 * and -4 becomes -5.
 */
#include "screen/adjustToScreen.hpp"

#include "platform/engine/GameObject.hpp"
#include "screen/UIResolutionSet.hpp"

namespace game {

void adjustToScreen::Start() {
  engine::Transform& t = transform();
  engine::Vector3 p = t.position();
  p.x = UIResolutionSet::newPosX(p.x);
  t.SetPosition(p);
  if (ShouldScale) {
    t.localScale.x = UIResolutionSet::newScaleValue(t.localScale.x);
  } else if (scalexy) {
    const engine::Vector3 s = UIResolutionSet::checkScale(t.localScale);
    t.localScale = s;
  }
}

}  // namespace game
