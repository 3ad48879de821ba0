#pragma once
// The lobby page. It survives scene loads (its object is kept across loads), so the race can read the names of
// the opponents it fabricated through its instance.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"

namespace game {

class Multiplayerpage : public engine::Behaviour {
 public:
  static inline engine::Ref<Multiplayerpage> _instance;
  std::vector<std::string> ais;

  void Awake() override { _instance = this; }
};

}  // namespace game
