/*
 * Awake publishes the instance before hiding the object, so the hidden notice can still be found.
 */
#include "career/CoinsAddedPopUp.hpp"

namespace game {

CoinsAddedPopUp::CoinsAddedPopUp() {
  RegisterInvokable("Close", [this] { Close(); });
}

void CoinsAddedPopUp::Awake() {
  _instance = this;
  gameObject()->SetActive(false);
}

void CoinsAddedPopUp::Close() { gameObject()->SetActive(false); }

}  // namespace game
