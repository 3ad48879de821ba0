#pragma once
// How one bike and its rider look: plastics, graphics, race number, jersey and helmet. Ten garage bikes and
// five rivals each get their own.
#include "platform/engine/Math.hpp"

namespace game {

struct BikeLook {
  engine::Color body = engine::Color::Hex(0xFF8C1A);    // plastics
  engine::Color accent = engine::Color::Hex(0x14213D);  // graphics stripes, number, gloves
  int number = 1;
  engine::Color jersey = engine::Color::Hex(0x2D9CDB);
  engine::Color helmet = engine::Color::Hex(0xFFFFFF);

  // The garage bike at `index` (0..9; wraps).
  static BikeLook Player(int index);
  // The computer rider at `index` (0..4; wraps).
  static BikeLook Rival(int index);

  bool operator==(const BikeLook&) const = default;
};

}  // namespace game
