/*
 * A missing key reads as 0 and leaves the button shown; Awake alone checks it.
 */
#include "ads/RemoveRewardBtn.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Prefs.hpp"

namespace game {

void RemoveRewardBtn::Awake() { gameObject()->SetActive(engine::Prefs::GetInt(stringName, 0) != 1); }

}  // namespace game
