#pragma once
// A value over time through keyframes. Linear joins the keys with straight lines; Smooth with a cubic that
// passes through every key without overshooting between them (flat at the first and last key and at every
// turning point), which suits limbs that swing and settle. Before the first key and after the last the curve
// holds the end values.
#include <initializer_list>
#include <vector>

namespace engine {

class AnimationCurve {
 public:
  enum class Interpolation { Linear, Smooth };
  struct Keyframe {
    float time = 0;  // seconds
    float value = 0;
  };

  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys, Interpolation mode = Interpolation::Smooth);
  static AnimationCurve Linear(std::initializer_list<Keyframe> keys) { return {keys, Interpolation::Linear}; }
  static AnimationCurve Smooth(std::initializer_list<Keyframe> keys) { return {keys, Interpolation::Smooth}; }
  static AnimationCurve Constant(float value) { return {{{0, value}}, Interpolation::Linear}; }

  // Keeps the keys in time order; a key at the time of another replaces it.
  void AddKey(float time, float value);
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  float length() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  Interpolation interpolation = Interpolation::Smooth;

 private:
  void UpdateTangents();
  std::vector<Keyframe> keys_;
  std::vector<float> tangents_;  // slopes at the keys, for Smooth
};

}  // namespace engine
