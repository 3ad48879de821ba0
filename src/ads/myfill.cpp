/*
 * Scales the turn by frame time, so speed does not depend on frame rate.
 */
#include "ads/myfill.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"

namespace game {

void myfill::Update() { transform().Rotate({0, 0, degreesPerSecond * engine::Time::deltaTime}); }

}  // namespace game
