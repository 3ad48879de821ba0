/*
 * Keeps one program-wide set of bike looks that Set replaces as a whole, and falls back to the
 * built-in looks where it has none.
 */
#include "art/BikeLooks.hpp"

#include <utility>

namespace game {
namespace {

struct Book {
  std::vector<BikeLook> garage;
  std::vector<BikeLook> rivals;
};

Book& Looks() {
  static Book book;
  return book;
}

}  // namespace

void BikeLooks::Set(std::vector<BikeLook> garage, std::vector<BikeLook> rivals) {
  Looks() = {std::move(garage), std::move(rivals)};
}

BikeLook BikeLooks::Garage(int index) {
  const auto& garage = Looks().garage;
  // This test also keeps the remainder below from dividing by zero.
  if (garage.empty()) return BikeLook::Player(index);
  const int n = static_cast<int>(garage.size());
  return garage[static_cast<std::size_t>(((index % n) + n) % n)];
}

BikeLook BikeLooks::Rival(int index) {
  const auto& rivals = Looks().rivals;
  // Unlike the garage, rivals do not wrap within the list that was set: with three set, index 4
  // gets the built-in rival 4.
  return index >= 0 && index < static_cast<int>(rivals.size()) ? rivals[static_cast<std::size_t>(index)]
                                                               : BikeLook::Rival(index);
}

}  // namespace game
