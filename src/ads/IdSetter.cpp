/*
 * Writes ID into the live RewardManager's _ID; without one the press does nothing.
 */
#include "ads/IdSetter.hpp"

#include "career/RewardManager.hpp"

namespace game {

void IdSetter::GetId() {
  if (RewardManager* rewards = RewardManager::Instance()) rewards->_ID = ID;
}

}  // namespace game
