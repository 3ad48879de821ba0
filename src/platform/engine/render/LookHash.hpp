#pragma once
// A 64-bit hash of what a look is made of (sizes, colours, ids, the words of its vertices), the key under
// which its kept picture is found again. Floats are hashed by their bits: a look moved by the least step
// is another look.
#include <cstdint>
#include <cstring>

#include "platform/engine/Math.hpp"

namespace engine {

class LookHash {
 public:
  explicit LookHash(std::uint64_t seed = 1469598103934665603ull) : value_(seed) {}

  LookHash& Word(std::uint32_t word) {
    value_ = (value_ ^ word) * 0x100000001B3ull + (value_ >> 29);
    return *this;
  }
  LookHash& Wide(std::uint64_t v) { return Word(static_cast<std::uint32_t>(v)).Word(static_cast<std::uint32_t>(v >> 32)); }
  LookHash& Float(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return Word(bits);
  }
  LookHash& Colour(Color c) { return Float(c.r).Float(c.g).Float(c.b).Float(c.a); }

  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_;
};

}  // namespace engine
