/*
 * Holds the built-in colour schemes and race numbers as compact constant tables and turns a row
 * into a BikeLook on request. Player and Rival wrap the index into their table, then Make expands
 * the row's hex colours. The result is a fresh value, so callers can change it without touching
 * the tables.
 */
#include "art/BikeLook.hpp"

#include <cstdint>

namespace game {
namespace {

using engine::Color;

struct Entry {
  std::uint32_t body, accent, jersey, helmet;
  int number;
};

// Saturated plastics with a contrasting graphic colour, the kit matched but not equal to the bike.
constexpr Entry kPlayer[10] = {
    {0xFF8C1A, 0x14213D, 0x2D9CDB, 0xFFFFFF, 7},   // orange
    {0xE04848, 0xFFFFFF, 0x1D1F2B, 0xE04848, 12},  // red
    {0x2D9CDB, 0xFFD23F, 0xFFFFFF, 0x2D9CDB, 23},  // blue
    {0x4CC34A, 0x1D1F2B, 0x1D1F2B, 0x4CC34A, 33},  // green
    {0xFFD23F, 0x1D1F2B, 0xE04848, 0xFFD23F, 1},   // yellow
    {0x8E5BD9, 0xFFFFFF, 0xFFD23F, 0x8E5BD9, 46},  // purple
    {0xF4F6F8, 0xE04848, 0xE04848, 0xF4F6F8, 55},  // white
    {0x1D1F2B, 0xFF8C1A, 0xFF8C1A, 0x1D1F2B, 66},  // black
    {0x19C3B3, 0xFF5E8A, 0xFF5E8A, 0xFFFFFF, 77},  // teal
    {0xFF5E8A, 0xFFFFFF, 0x2D9CDB, 0xFF5E8A, 99},  // pink
};

constexpr Entry kRival[5] = {
    {0x3A6FE0, 0xFFFFFF, 0xE04848, 0x3A6FE0, 4},
    {0xD63C3C, 0xFFD23F, 0x1D1F2B, 0xFFFFFF, 9},
    {0x5FB83A, 0xFFFFFF, 0xFF8C1A, 0x5FB83A, 18},
    {0xF2B42C, 0x1D1F2B, 0x3A6FE0, 0xF2B42C, 21},
    {0x9A55D6, 0x19C3B3, 0x19C3B3, 0x9A55D6, 88},
};

BikeLook Make(const Entry& e) {
  BikeLook look;
  look.body = Color::Hex(e.body);
  look.accent = Color::Hex(e.accent);
  look.jersey = Color::Hex(e.jersey);
  look.helmet = Color::Hex(e.helmet);
  look.number = e.number;
  return look;
}

// The remainder of a negative number is negative or zero in C++, so count is added before a second
// remainder: for count 10, -1 gives 9 and 12 gives 2. The count must not be zero.
int Wrap(int index, int count) { return ((index % count) + count) % count; }

}  // namespace

// The counts 10 and 5 repeat the table sizes and have to change with them.
BikeLook BikeLook::Player(int index) { return Make(kPlayer[Wrap(index, 10)]); }
BikeLook BikeLook::Rival(int index) { return Make(kRival[Wrap(index, 5)]); }

}  // namespace game
