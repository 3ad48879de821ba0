#pragma once
// Makes a number label count up to each new value the game writes into it, on real time, instead of
// jumping. The label keeps ending on exactly what was written; text that is not a whole number is left as
// it is. After each showing the first number counts from zero (or appears at once, for running totals).
#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class CountUp : public engine::Behaviour {
 public:
  float duration = 0.9f;  // seconds of one count
  bool fromZero = true;   // the first number after a showing counts from 0; otherwise it appears at once

  void OnEnable() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::Text> label_;  // looked up each time it is shown
  std::string written_;  // what the count wrote last: anything else was written by the game
  bool hasValue_ = false;
  std::int64_t from_ = 0, to_ = 0, shown_ = 0;
  float elapsed_ = 0;
};

}  // namespace game
