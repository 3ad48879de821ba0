/*
 * Turns the number in _ID into coins, 10 into 500, 11 into 100, others into 0, and adds them to
 * two stored totals.
 */
#include "career/RewardManager.hpp"

#include "career/Counters.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"

namespace game {

void RewardManager::OnEndRewardedAds() {
  const int coins = _ID == 10 ? 500 : _ID == 11 ? 100 : 0;
  if (_ID == 11) engine::Log::Info("Force int coins");
  for (const char* key : {"totalCoins", "Mycoins"})
    engine::Prefs::SetInt(key, SaturatingAdd(engine::Prefs::GetInt(key, 0), coins));
}

}  // namespace game
