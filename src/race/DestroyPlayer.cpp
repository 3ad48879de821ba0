#include "race/DestroyPlayer.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/physics/CircleCollider2D.hpp"
#include "race/GameManager.hpp"

namespace game {

void DestroyPlayer::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& coin = *other.gameObject();
  if (coin.tag != kCoinTag) return;
  // Several parts of the bike may report the same coin in one step; only the first takes it.
  auto* trigger = coin.GetComponent<engine::CircleCollider2D>();
  if (!coin.activeSelf() || (trigger && !trigger->enabled())) return;
  if (trigger) trigger->SetEnabled(false);
  coin.SetActive(false);
  if (GameManager* gm = GameManager::_instance.get()) {
    gm->Count();
    gm->coinCount();
  }
  engine::Log::Info("Coin Sound");
}

}  // namespace game
