/*
 * Pays promotion coins after a wait, in a routine run by the policy.
 */
#include "promo/PromoCoins.hpp"

#include "ads/AdManager.hpp"
#include "ads/RewardType.hpp"
#include "career/Store.hpp"
#include "platform/engine/Log.hpp"

namespace game::promo {

namespace {

// Parameters are taken by value because the routine goes on after PayAfterWait has returned.
engine::Routine WaitAndPay(engine::Ref<AdManager> policy, int coins, RewardDescType type) {
  // If the policy is gone when the routine begins, the wait is skipped and the coins are still
  // paid.
  if (AdManager* p = policy.get()) co_await p->AddCoinsWithDelay(kCoinsWait, coins, type);
  engine::Log::Info("---- promotion coins: {}", coins);
  Store::AddCoins(coins);
}

}  // namespace

void PayAfterWait(int coins, RewardDescType type) {
  AdManager* policy = AdManager::_instance.get();
  if (!policy || coins <= 0) return;
  policy->StartRoutine(WaitAndPay(policy, coins, type));
}

}  // namespace game::promo
