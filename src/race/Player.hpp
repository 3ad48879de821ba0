#pragma once
// One racer's entry in the live standings: who, and how far from the finish.
#include <string>

namespace game {

struct Player {
  std::string name;
  float distance = 0;        // straight distance to the finish
  float targetDistance = 0;  // always 0 in a race

  // "distance__name", the entry's text form.
  std::string ToString() const;
};

}  // namespace game
