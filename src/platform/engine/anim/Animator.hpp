#pragma once
// A state machine of procedural animations on one object (the rider's poses and stunts). States and
// transitions are added by scene code; the game drives it with parameters (triggers stay set until a
// transition consumes them or ResetTrigger). It advances in Update by scaled time, so slow motion slows it,
// or by unscaled time with updateMode UnscaledTime; `speed` multiplies either. Events fire exactly once per
// pass when the state's normalised time passes them, however long the frame; a state that does not loop
// passes its events once. While a transition blends, the state being left goes on running its events.
// Blending eases every curve of the new state from the pose held when the transition fired; function
// samples are simply called for the new state. The first state added is the default, entered on the first
// update. The state is kept while the object is inactive. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Object.hpp"
#include "platform/engine/anim/AnimatorState.hpp"
#include "platform/engine/anim/AnimatorTransition.hpp"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // Building.
  bool AddState(AnimatorState state);
  void SetDefaultState(std::string_view name);
  void AddParameter(std::string name, AnimatorParameterType type);
  // Declares the parameters its conditions name.
  bool AddTransition(AnimatorTransition transition);
  // normalizedTime in 0..1 of a pass; 1 is the end of the clip.
  void AddEvent(std::string_view state, float normalizedTime, std::function<void()> call);
  void AddEndEvent(std::string_view state, std::function<void()> call) { AddEvent(state, 1.0f, std::move(call)); }

  // Parameters. Names that were never declared (or are of another type) log a warning and do nothing.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Playback. Play jumps at once (normalizedTime from 0); CrossFade blends over `seconds`.
  void Play(std::string_view state, float normalizedTime = 0);
  void CrossFade(std::string_view state, float seconds);
  bool HasState(std::string_view name) const;
  const std::string& GetCurrentStateName() const;
  bool IsInState(std::string_view name) const { return GetCurrentStateName() == name; }
  // Passes played so far in the integer part, progress through the current pass in the fraction.
  float normalizedTime() const { return current_.state >= 0 ? static_cast<float>(current_.time) : 0.0f; }
  bool IsInTransition() const { return source_.state >= 0; }
  float blendWeight() const;

  // Advances by `seconds` of animation time (before `speed`); Update calls it with the frame's time.
  void Advance(float seconds);
  void Update() override;

 private:
  struct Event {
    float time;
    std::function<void()> call;
  };
  struct StateData {
    AnimatorState def;
    float length = 1;
    std::vector<Event> events;  // by time
  };
  struct Param {
    AnimatorParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Playing {
    int state = -1;
    double time = 0;          // normalised, growing across passes
    double eventCursor = -1;  // events up to here have fired
  };

  int IndexOf(std::string_view name) const;
  Param* FindParam(std::string_view name, AnimatorParameterType type, const char* what);
  const Param* FindParam(std::string_view name, AnimatorParameterType type, const char* what) const;
  void Enter(int state, float normalizedTime);
  void EnsureEntered();
  void StartBlend(int state, float seconds);
  void Fire(std::size_t transition);
  void Step(Playing& p, double seconds);
  bool FireEvents(Playing& p, std::uint64_t generation);
  void EvaluateTransitions(double cursorBefore);
  bool Holds(const AnimatorTransition& t, double cursorBefore) const;
  bool ConditionHolds(const AnimatorCondition& c) const;
  void ApplyPose();
  Transform* Resolve(const std::string& path);
  void Call(const char* what, const std::function<void()>& call);

  std::vector<StateData> states_;
  int defaultState_ = 0;
  std::vector<AnimatorTransition> transitions_;
  std::vector<int> transitionTo_;    // state index per transition
  std::vector<int> transitionFrom_;  // state index, -1 for any state
  std::map<std::string, Param, std::less<>> params_;

  Playing current_;
  Playing source_;  // the state being blended out
  double blendDuration_ = 0, blendElapsed_ = 0;
  std::vector<float> snapshot_;   // the new state's properties when its blend began (per binding)
  std::uint64_t generation_ = 0;  // changes whenever the current state changes
  std::map<std::string, Ref<GameObject>, std::less<>> paths_;
};

}  // namespace engine
