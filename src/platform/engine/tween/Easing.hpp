#pragma once
// The easing table of the tween library: Robert Penner's curves plus spring and punch. Every curve maps
// t = 0 to start and t = 1 to end (punch returns to start: it is a shake, not a move); t is clamped to 0..1.
namespace engine {

enum class EaseType {
  linear,
  spring,
  easeInQuad,
  easeOutQuad,
  easeInOutQuad,
  easeInCubic,
  easeOutCubic,
  easeInOutCubic,
  easeInQuart,
  easeOutQuart,
  easeInOutQuart,
  easeInQuint,
  easeOutQuint,
  easeInOutQuint,
  easeInSine,
  easeOutSine,
  easeInOutSine,
  easeInExpo,
  easeOutExpo,
  easeInOutExpo,
  easeInCirc,
  easeOutCirc,
  easeInOutCirc,
  easeInBounce,
  easeOutBounce,
  easeInOutBounce,
  easeInBack,
  easeOutBack,
  easeInOutBack,
  easeInElastic,
  easeOutElastic,
  easeInOutElastic,
  punch,
};

float Ease(EaseType type, float start, float end, float t);

}  // namespace engine
