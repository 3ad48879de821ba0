#include "race/TutStunt.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/physics/Collider2D.hpp"
#include "race/GameManager.hpp"

namespace game {

void TutStunt::OnTriggerEnter2D(engine::Collider2D& other) {
  const engine::GameObject* rider = other.gameObject();
  if (!rider || !rider->CompareTag(kPlayerTag)) return;
  if (rider->name.find("AI") != std::string::npos) return;
  if (stuntPerformed) return;
  GameManager* gm = GameManager::_instance.get();
  if (!gm || gm->levelNumber != kHintLevel) return;
  stuntPerformed = true;
  // The hint freezes the race until the stunt button is pressed, so the button must be there to press even
  // if the bike has not been in the air long enough to bring it up.
  if (gm->stuntBtn) gm->stuntBtn->SetActive(true);
  gm->ShowStuntTut();
}

}  // namespace game
