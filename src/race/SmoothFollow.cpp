/*
 * Places its own object at a fixed offset from the player's bike once SetPlayerBike has been
 * called; until then, or without a bike, it stays where it is.
 */
#include "race/SmoothFollow.hpp"

#include "platform/engine/GameObject.hpp"
#include "race/GameManager.hpp"

namespace game {

void SmoothFollow::SetPlayerBike() {
  if (GameManager* gm = GameManager::_instance.get()) playerBike = gm->currentPlayerBike;
  setPlyaerBike = true;
}

void SmoothFollow::LateUpdate() {
  if (!setPlyaerBike || !playerBike) return;
  engine::Vector3 p = playerBike->transform().position();
  transform().SetPosition({p.x, p.y + y_offSet, p.z - z_offSet});
}

}  // namespace game
