/*
 * Show refills the time before activating the object; Update counts it down and deactivates the
 * object.
 */
#include "art/ui/TimedNotice.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"

namespace game {

void TimedNotice::Show() {
  left_ = seconds;
  gameObject()->SetActive(true);
}

void TimedNotice::Update() {
  left_ -= engine::Time::unscaledDeltaTime;
  if (left_ <= 0) gameObject()->SetActive(false);
}

}  // namespace game
