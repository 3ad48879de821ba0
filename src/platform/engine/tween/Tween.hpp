#pragma once
// The tween library as game code calls it. Move and rotate work in world space unless params.isLocal; scale
// is always local. "To" tweens read their start when they begin (after the delay); "From" tweens put the
// object at the given values at once and return it to where it was when the call was made; "By" tweens add
// (move, rotate in degrees) or multiply (scale) from wherever the object is when they begin. RotateTo takes
// the short way round. Fades and colours drive every ColorTarget component (images, texts, sprites) of the
// object, and of its descendants unless params.includeChildren is false; the Component overloads drive one
// graphic. Every call needs a TweenModule; without one it logs an error and does nothing.
#include <functional>

#include "platform/engine/Math.hpp"
#include "platform/engine/tween/Axes.hpp"
#include "platform/engine/tween/TweenParams.hpp"

namespace engine {

class Component;
class GameObject;

class Tween {
 public:
  static TweenHandle MoveTo(GameObject& object, Axes position, TweenParams params = {});
  static TweenHandle MoveFrom(GameObject& object, Axes position, TweenParams params = {});
  static TweenHandle MoveBy(GameObject& object, Axes amount, TweenParams params = {});

  static TweenHandle ScaleTo(GameObject& object, Axes scale, TweenParams params = {});
  static TweenHandle ScaleFrom(GameObject& object, Axes scale, TweenParams params = {});
  static TweenHandle ScaleBy(GameObject& object, Axes factor, TweenParams params = {});

  static TweenHandle RotateTo(GameObject& object, Axes eulerDegrees, TweenParams params = {});
  static TweenHandle RotateFrom(GameObject& object, Axes eulerDegrees, TweenParams params = {});
  static TweenHandle RotateBy(GameObject& object, Axes degrees, TweenParams params = {});

  static TweenHandle FadeTo(GameObject& object, float alpha, TweenParams params = {});
  static TweenHandle FadeTo(Component& graphic, float alpha, TweenParams params = {});
  static TweenHandle ColorTo(GameObject& object, Color color, TweenParams params = {});
  static TweenHandle ColorTo(Component& graphic, Color color, TweenParams params = {});

  // Calls onValue with the eased value every frame. Without an object it ends with the scene it was made in.
  static TweenHandle ValueTo(float from, float to, TweenParams params, std::function<void(float)> onValue);
  static TweenHandle ValueTo(GameObject& owner, float from, float to, TweenParams params,
                             std::function<void(float)> onValue);

  // Stopping leaves values where they are and calls no onComplete.
  static void Stop(GameObject& object, bool includeChildren = false);
  static void Stop(TweenHandle handle);
  static bool IsTweening(GameObject& object);
  static bool IsRunning(TweenHandle handle);
};

}  // namespace engine
