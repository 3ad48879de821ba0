#pragma once
// The bikes of the game (assets/bikes.json): ten player bikes in garage order and the computer riders'
// templates, each with its look, physical tuning and (player bikes) price.
//
// {
//   "format": "dirtline-bikes", "version": 1,
//   "playerBikes": [{
//     "name": "Rookie 125", "price": 0,
//     "look": {"body": "#FF8C1A", "accent": "#14213D", "number": 7, "jersey": "#2D9CDB", "helmet": "#FFFFFF"},
//     "chassisMass": 140, "wheelMass": 10, "wheelRadius": 0.33, "wheelbase": 1.45,
//     "suspensionFrequency": 4.5, "suspensionDamping": 0.7, "tyreFriction": 1.2,
//     "centerOfMass": [0.05, -0.2], "speed": 700, "BoostSpeed": 700
//   }, ...],
//   "rivals": [{ ...the same fields without "price", plus "difficulty": "easy"|"medium"|"hard"|"extrahard" }]
// }
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.hpp"

namespace game {

struct BikeLookSpec {
  engine::Color body = engine::Color::Hex(0xFF8C1A);
  engine::Color accent = engine::Color::Hex(0x14213D);
  int number = 1;
  engine::Color jersey = engine::Color::Hex(0x2D9CDB);
  engine::Color helmet = engine::Color::Hex(0xFFFFFF);
};

struct BikeSpec {
  std::string name;
  int price = 0;
  std::string difficulty = "easy";  // rivals only
  BikeLookSpec look;
  float chassisMass = 140;
  float wheelMass = 10;
  float wheelRadius = 0.33f;
  float wheelbase = 1.45f;
  float suspensionFrequency = 4.5f;
  float suspensionDamping = 0.7f;
  float tyreFriction = 1.2f;
  engine::Vector2 centerOfMass{0.05f, -0.2f};
  int speed = 700;
  float BoostSpeed = 700;
};

struct BikeCatalog {
  std::vector<BikeSpec> playerBikes;
  std::vector<BikeSpec> rivals;

  // Reads assets/bikes.json; a missing or broken file is logged and gives the built-in defaults.
  static BikeCatalog Load();
  static std::optional<BikeCatalog> Parse(std::string_view text, std::string& error);
  static BikeCatalog Defaults();
};

}  // namespace game
