#pragma once
// One state of an Animator: a clip of keyframed curves and/or a function that poses the rig for a normalised
// time (0 at the start of a pass, 1 at its end). `length` is how long one pass takes at speed 1; 0 takes the
// clip's length (1 s without a clip). A looping state starts a new pass at each end; one that does not loop
// holds its last pose.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/anim/AnimationClip.hpp"

namespace engine {

struct AnimatorState {
  std::string name{};
  float length = 0;
  bool loop = false;
  float speed = 1;
  std::shared_ptr<const AnimationClip> clip{};
  std::function<void(float normalizedTime)> sample{};
};

}  // namespace engine
