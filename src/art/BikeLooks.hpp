#pragma once
// The looks of the garage bikes and of the computer riders' bikes, for the pictures drawn of them (portraits,
// bike stills). The game hands them over from its bike catalog once at start; until then, or for a bike the
// catalog lacks, the built-in looks stand in.
#include <vector>

#include "art/BikeLook.hpp"

namespace game {

class BikeLooks {
 public:
  static void Set(std::vector<BikeLook> garage, std::vector<BikeLook> rivals);
  // Garage bike `index` (an index beyond the garage wraps into it).
  static BikeLook Garage(int index);
  // Computer rider `index`'s bike.
  static BikeLook Rival(int index);
};

}  // namespace game
