#pragma once
// The coins the rate and share pages promise. The wait runs on the policy, which outlives the page (closed at
// once) and the scene, and the coins are paid into the wallet when it ends.
namespace game {
enum class RewardDescType;
}

namespace game::promo {

inline constexpr float kCoinsWait = 2;

// Nothing without a policy or for `coins` <= 0.
void PayAfterWait(int coins, RewardDescType type);

}  // namespace game::promo
