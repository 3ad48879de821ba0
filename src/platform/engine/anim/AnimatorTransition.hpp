#pragma once
// A move between Animator states: from a named state or from any state, when every condition holds (and,
// with an exit time, once the state has played that far), blending into the new state over `duration`
// seconds. A transition that fires consumes the triggers it tested. Any-state transitions are tried first,
// then those of the current state, each in the order added; none is tried while a blend runs.
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string parameter{};
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  Mode mode = Mode::If;
  float threshold = 0;

  static AnimatorCondition Trigger(std::string name) {
    return {std::move(name), AnimatorParameterType::Trigger, Mode::If, 0};
  }
  static AnimatorCondition Bool(std::string name, bool value) {
    return {std::move(name), AnimatorParameterType::Bool, value ? Mode::If : Mode::IfNot, 0};
  }
  static AnimatorCondition IntEquals(std::string name, int v) {
    return {std::move(name), AnimatorParameterType::Int, Mode::Equals, static_cast<float>(v)};
  }
  static AnimatorCondition IntNotEqual(std::string name, int v) {
    return {std::move(name), AnimatorParameterType::Int, Mode::NotEqual, static_cast<float>(v)};
  }
  static AnimatorCondition IntGreater(std::string name, int v) {
    return {std::move(name), AnimatorParameterType::Int, Mode::Greater, static_cast<float>(v)};
  }
  static AnimatorCondition IntLess(std::string name, int v) {
    return {std::move(name), AnimatorParameterType::Int, Mode::Less, static_cast<float>(v)};
  }
  static AnimatorCondition FloatGreater(std::string name, float v) {
    return {std::move(name), AnimatorParameterType::Float, Mode::Greater, v};
  }
  static AnimatorCondition FloatLess(std::string name, float v) {
    return {std::move(name), AnimatorParameterType::Float, Mode::Less, v};
  }
};

inline constexpr const char* kAnyState = "AnyState";

struct AnimatorTransition {
  std::string from = kAnyState;  // a state's name, or kAnyState
  std::string to{};
  std::vector<AnimatorCondition> conditions{};
  float duration = 0;  // blend seconds
  bool hasExitTime = false;
  float exitTime = 1;               // normalised time of `from`; in a looping state below 1 it recurs every pass
  bool canTransitionToSelf = true;  // any-state only: whether it may restart the current state
};

}  // namespace engine
