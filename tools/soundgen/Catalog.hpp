#pragma once
// Every clip the game ships: its file name under assets/audio, how it is made, and the level it is set to.
#include <functional>
#include <string>
#include <vector>

#include "Instruments.hpp"

namespace soundgen {

struct Recipe {
  std::string name;
  std::function<Buffer(int rate)> render;
  double peakDb;  // loudest sample after levelling, dBFS
  bool loops;
};

constexpr int kRate = 22050;

const std::vector<Recipe>& Catalog();

}  // namespace soundgen
