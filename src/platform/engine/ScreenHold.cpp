/*
 * Keeps one shared list of ids paired with weak owner references, while a token carries just its
 * id, with 0 for a token that holds nothing.
 */
#include "platform/engine/ScreenHold.hpp"

#include <algorithm>

#include "platform/engine/Object.hpp"

namespace engine {

ScreenHold& ScreenHold::operator=(ScreenHold&& other) noexcept {
  if (this != &other) {
    // This token's own hold ends first, or its entry would stay listed with no token left to
    // remove it.
    Release();
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

ScreenHold ScreenHold::For(const Object& owner) {
  ScreenHold hold;
  hold.id_ = nextId_++;
  holds_.push_back({hold.id_, owner.LifeToken()});
  return hold;
}

void ScreenHold::Release() {
  if (id_ == 0) return;
  std::erase_if(holds_, [id = id_](const Entry& e) { return e.id == id; });
  id_ = 0;
}

ScreenHold::operator bool() const {
  return std::any_of(holds_.begin(), holds_.end(),
                     [this](const Entry& e) { return e.id == id_ && !e.owner.expired(); });
}

bool ScreenHold::Active() {
  std::erase_if(holds_, [](const Entry& e) { return e.owner.expired(); });
  return !holds_.empty();
}

}  // namespace engine
