/*
 * Runs a state machine that poses a rig from clips or functions. Each update goes through Advance,
 * which moves the playing times, applies the pose, fires the events passed and, once no blend is
 * running, looks for a transition. States are referred to by their index in states_, which only
 * grows, so stored indexes stay valid. Callbacks may re-enter the animator at any point;
 * generation_ rises on every state change, and Advance and FireEvents stop working on the old
 * state when it differs from the value they started with.
 */
#include "platform/engine/anim/Animator.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace engine {
namespace {

// Normalised times add up frame deltas; the slack keeps an end reached "exactly" from slipping a frame.
constexpr double kEpsilon = 1e-6;
// A tiny looping clip under a long frame must not spin for ever.
constexpr long kMaxPassesPerUpdate = 10000;

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// How many of the points k + at (k = 0, 1, ...) lie at or before x.
long PassesReached(double x, double at) {
  // A fresh state's cursor of -1 must count as no points reached; the formula below would give a
  // negative count.
  if (x + kEpsilon < at) return 0;
  // For x = 2.5 and at = 0.25 the points 0.25, 1.25 and 2.25 are reached: floor(2.25) + 1 = 3.
  return static_cast<long>(std::floor(x - at + kEpsilon)) + 1;
}

}  // namespace

// ---------------------------------------------------------------- building

bool Animator::AddState(AnimatorState state) {
  // States are looked up by name, so a name must be unique and must not clash with the any-state
  // marker.
  if (state.name.empty() || state.name == kAnyState || IndexOf(state.name) >= 0) {
    Log::Error("Animator on {}: cannot add a state named '{}'", name(), state.name);
    return false;
  }
  StateData data;
  float length = state.length;
  if (length <= 0) length = state.clip && state.clip->length() > 0 ? state.clip->length() : 1.0f;
  // Step divides by this length, so it is kept above zero.
  data.length = std::max(length, 1e-4f);
  data.def = std::move(state);
  states_.push_back(std::move(data));
  return true;
}

void Animator::SetDefaultState(std::string_view name) {
  int index = IndexOf(name);
  if (index < 0) {
    Log::Warning("Animator on {}: no state named '{}'", this->name(), name);
    return;
  }
  defaultState_ = index;
}

void Animator::AddParameter(std::string name, AnimatorParameterType type) {
  auto it = params_.find(name);
  if (it != params_.end()) {
    // A repeated declaration keeps the existing type and value, so several transitions can name
    // the same parameter.
    if (it->second.type != type)
      Log::Warning("Animator on {}: parameter '{}' is already a {}", this->name(), name, TypeName(it->second.type));
    return;
  }
  params_.emplace(std::move(name), Param{type});
}

bool Animator::AddTransition(AnimatorTransition transition) {
  const bool any = transition.from == kAnyState;
  // Both states must have been added before the transition, because names are turned into indexes
  // here.
  const int from = any ? -1 : IndexOf(transition.from);
  const int to = IndexOf(transition.to);
  if ((!any && from < 0) || to < 0) {
    Log::Error("Animator on {}: transition '{}' -> '{}' names a state that does not exist", name(), transition.from,
               transition.to);
    return false;
  }
  for (const AnimatorCondition& c : transition.conditions) AddParameter(c.parameter, c.type);
  // The three transition vectors share one index and must grow together.
  transitions_.push_back(std::move(transition));
  transitionFrom_.push_back(from);
  transitionTo_.push_back(to);
  return true;
}

void Animator::AddEvent(std::string_view state, float normalizedTime, std::function<void()> call) {
  int index = IndexOf(state);
  if (index < 0) {
    Log::Warning("Animator on {}: no state named '{}'", name(), state);
    return;
  }
  auto& events = states_[static_cast<std::size_t>(index)].events;
  float at = std::clamp(normalizedTime, 0.0f, 1.0f);
  // upper_bound puts an event after those with the same time, so equal events fire in the order
  // added.
  auto it = std::upper_bound(events.begin(), events.end(), at, [](float t, const Event& e) { return t < e.time; });
  events.insert(it, Event{at, std::move(call)});
}

int Animator::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].def.name == name) return static_cast<int>(i);
  return -1;
}

bool Animator::HasState(std::string_view name) const { return IndexOf(name) >= 0; }

// ---------------------------------------------------------------- parameters

const Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type, const char* what) const {
  auto it = params_.find(name);
  // A parameter of another type is treated like a missing one: setters then do nothing and getters
  // return zero or false.
  if (it == params_.end() || it->second.type != type) {
    Log::Warning("Animator on {}: {} parameter '{}' does not exist", this->name(), what, name);
    return nullptr;
  }
  return &it->second;
}

Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type, const char* what) {
  return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(name, type, what));
}

void Animator::SetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "trigger")) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "trigger")) p->b = false;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Int, "int")) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const Param* p = FindParam(name, AnimatorParameterType::Int, "int");
  return p ? p->i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Bool, "bool")) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
  const Param* p = FindParam(name, AnimatorParameterType::Bool, "bool");
  return p && p->b;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Float, "float")) p->f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Param* p = FindParam(name, AnimatorParameterType::Float, "float");
  return p ? p->f : 0.0f;
}
bool Animator::HasParameter(std::string_view name) const { return params_.find(name) != params_.end(); }

// ---------------------------------------------------------------- playback

void Animator::Play(std::string_view state, float normalizedTime) {
  int index = IndexOf(state);
  if (index < 0) {
    Log::Warning("Animator on {}: no state named '{}'", name(), state);
    return;
  }
  Enter(index, std::max(0.0f, normalizedTime));
}

void Animator::CrossFade(std::string_view state, float seconds) {
  int index = IndexOf(state);
  if (index < 0) {
    Log::Warning("Animator on {}: no state named '{}'", name(), state);
    return;
  }
  // Before the first update this enters the default state, so that the fade has a pose to start
  // from.
  EnsureEntered();
  StartBlend(index, seconds);
}

const std::string& Animator::GetCurrentStateName() const {
  static const std::string none;
  if (states_.empty()) return none;
  // Before anything is entered, the default state is reported as the current one.
  int index = current_.state >= 0 ? current_.state : defaultState_;
  return states_[static_cast<std::size_t>(index)].def.name;
}

float Animator::blendWeight() const {
  if (source_.state < 0 || blendDuration_ <= 0) return 1.0f;
  return static_cast<float>(std::clamp(blendElapsed_ / blendDuration_, 0.0, 1.0));
}

void Animator::Enter(int state, float normalizedTime) {
  source_ = {};
  snapshot_.clear();
  // Starting at 0 sets the cursor to -1 so that an event at 0 still fires on the next advance.
  // Starting at 0.5 puts the cursor there, which skips events up to and including 0.5.
  current_ = {state, normalizedTime, normalizedTime > 0 ? normalizedTime : -1.0};
  // Raised before ApplyPose, whose sample function may itself change the state.
  ++generation_;
  ApplyPose();
}

void Animator::EnsureEntered() {
  if (current_.state < 0 && !states_.empty()) Enter(defaultState_, 0);
}

void Animator::StartBlend(int state, float seconds) {
  // With no duration or nothing playing there is nothing to ease from, so the state is entered at
  // once.
  if (seconds <= 0 || current_.state < 0) {
    Enter(state, 0);
    return;
  }
  snapshot_.clear();
  if (const auto& clip = states_[static_cast<std::size_t>(state)].def.clip) {
    for (const auto& b : clip->bindings()) {
      Transform* t = Resolve(b.path);
      // One entry is pushed per binding, even for an object that is not found, because ApplyPose
      // matches snapshot and bindings by index. NaN marks the gap.
      snapshot_.push_back(t ? AnimationClip::Read(*t, b.property) : std::numeric_limits<float>::quiet_NaN());
    }
  }
  // The copy carries time and event cursor, so the old state continues its events where it was. If
  // a blend was already running, its source is dropped, and the snapshot above holds the
  // half-blended pose.
  source_ = current_;
  current_ = {state, 0, -1};
  blendDuration_ = seconds;
  blendElapsed_ = 0;
  ++generation_;
}

void Animator::Fire(std::size_t index) {
  const AnimatorTransition& t = transitions_[index];
  // Triggers are cleared before the new state starts, so one set again by its sample function
  // during an immediate entry is kept.
  for (const AnimatorCondition& c : t.conditions)
    if (c.type == AnimatorParameterType::Trigger)
      if (auto it = params_.find(c.parameter); it != params_.end()) it->second.b = false;
  StartBlend(transitionTo_[index], t.duration);
}

void Animator::Update() {
  Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void Animator::Advance(float seconds) {
  if (states_.empty()) return;
  EnsureEntered();
  // Negative time or speed counts as zero, so playback does not run backwards.
  const double step = static_cast<double>(std::max(0.0f, seconds)) * std::max(0.0f, speed);
  // Read after EnsureEntered, which may itself raise the generation.
  const std::uint64_t generation = generation_;
  // FireEvents moves the cursor, so the old value is saved here for the exit-time test.
  const double cursorBefore = current_.eventCursor;
  Step(current_, step);
  if (source_.state >= 0) {
    Step(source_, step);
    blendElapsed_ += step;
  }
  // Posing comes before events, so event callbacks see the rig as it stands at the new time.
  ApplyPose();
  if (generation_ != generation) return;
  if (source_.state >= 0 && !FireEvents(source_, generation)) return;
  if (!FireEvents(current_, generation)) return;
  // The source is released only after its events for this step have fired. A transition may then
  // fire in the same update.
  if (source_.state >= 0 && blendElapsed_ + kEpsilon >= blendDuration_) {
    source_ = {};
    snapshot_.clear();
  }
  if (source_.state < 0) EvaluateTransitions(cursorBefore);
}

void Animator::Step(Playing& p, double seconds) {
  const StateData& s = states_[static_cast<std::size_t>(p.state)];
  // Time is counted in passes: 0.5 s in a 2 s state at speed 1 adds 0.25.
  p.time += seconds * std::max(0.0f, s.def.speed) / s.length;
}

bool Animator::FireEvents(Playing& p, std::uint64_t generation) {
  const std::size_t stateIndex = static_cast<std::size_t>(p.state);
  const double from = p.eventCursor, to = p.time;
  // Moved before any callback runs, so a callback that starts a blend copies a cursor already past
  // this step and no event repeats.
  p.eventCursor = to;
  if (states_[stateIndex].events.empty()) return true;
  const bool loop = states_[stateIndex].def.loop;
  // Going from 0.9 to 2.1 in a loop visits passes 0 to 2; an event at 0.5 fires once, at 1.5.
  const long firstPass = loop ? std::max(0L, static_cast<long>(std::floor(from))) : 0;
  const long lastPass =
      loop ? std::min(firstPass + kMaxPassesPerUpdate, static_cast<long>(std::floor(to + kEpsilon))) : 0;
  for (long k = firstPass; k <= lastPass; ++k) {
    // States and events are indexed afresh each time because a callback may add some and
    // reallocate the vectors.
    for (std::size_t i = 0; i < states_[stateIndex].events.size(); ++i) {
      const double at = static_cast<double>(k) + states_[stateIndex].events[i].time;
      // The start of the step is excluded and its end included, so an event on the boundary of two
      // steps fires in just one.
      if (at <= from + kEpsilon || at > to + kEpsilon) continue;
      std::function<void()> call = states_[stateIndex].events[i].call;  // the call may add events
      if (call) Call("event", call);
      if (generation_ != generation) return false;
    }
  }
  return true;
}

void Animator::EvaluateTransitions(double cursorBefore) {
  for (std::size_t i = 0; i < transitions_.size(); ++i) {
    if (transitionFrom_[i] != -1) continue;
    if (!transitions_[i].canTransitionToSelf && transitionTo_[i] == current_.state) continue;
    if (Holds(transitions_[i], cursorBefore)) {
      Fire(i);
      // At most one transition fires per update.
      return;
    }
  }
  for (std::size_t i = 0; i < transitions_.size(); ++i) {
    if (transitionFrom_[i] != current_.state) continue;
    if (Holds(transitions_[i], cursorBefore)) {
      Fire(i);
      return;
    }
  }
}

bool Animator::Holds(const AnimatorTransition& t, double cursorBefore) const {
  if (t.hasExitTime) {
    const StateData& s = states_[static_cast<std::size_t>(current_.state)];
    const double at = t.exitTime;
    if (s.def.loop && at < 1) {
      // The exit point must be crossed in this very step. With exit time 0.75, moving from 0.7 to
      // 0.8 passes, but from 0.8 to 0.9 does not; a condition that turns true then waits for 1.75.
      if (PassesReached(current_.time, at) <= PassesReached(cursorBefore, at)) return false;
    } else if (current_.time + kEpsilon < at) {
      // Without a loop, or from 1 upwards, the exit stays open once reached; 2 in a looping state
      // means after two passes.
      return false;
    }
  }
  for (const AnimatorCondition& c : t.conditions)
    if (!ConditionHolds(c)) return false;
  return true;
}

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
  auto it = params_.find(c.parameter);
  if (it == params_.end()) return false;
  const Param& p = it->second;
  // The declared type of the parameter decides which field is compared, not the type in the
  // condition.
  const bool isInt = p.type == AnimatorParameterType::Int;
  switch (c.mode) {
    case AnimatorCondition::Mode::If:
      return p.b;
    case AnimatorCondition::Mode::IfNot:
      return !p.b;
    case AnimatorCondition::Mode::Greater:
      return isInt ? p.i > c.threshold : p.f > c.threshold;
    case AnimatorCondition::Mode::Less:
      return isInt ? p.i < c.threshold : p.f < c.threshold;
    case AnimatorCondition::Mode::Equals:
      // Equality cuts the threshold to an int, so 2.7 matches 2, whereas Greater and Less compare
      // against 2.7 itself.
      return isInt ? p.i == static_cast<int>(c.threshold) : p.f == c.threshold;
    case AnimatorCondition::Mode::NotEqual:
      return isInt ? p.i != static_cast<int>(c.threshold) : p.f != c.threshold;
  }
  return false;
}

// ---------------------------------------------------------------- pose

void Animator::ApplyPose() {
  if (current_.state < 0 || !gameObject()) return;
  const StateData& s = states_[static_cast<std::size_t>(current_.state)];
  const double t = current_.time;
  // A loop keeps the fraction, 2.25 giving 0.25; otherwise time stops at 1 and the last pose is
  // held.
  float n = s.def.loop ? static_cast<float>(t - std::floor(t)) : static_cast<float>(std::min(t, 1.0));
  if (s.def.loop && t > 0 && n == 0.0f) n = 1.0f;  // the end of a pass, not the start of the next
  const bool blending = source_.state >= 0;
  const float w = blendWeight();
  if (const auto clip = s.def.clip) {
    // The clip is stretched to the state's length: halfway through a 2 s state, a 0.5 s clip is
    // sampled at 0.25 s.
    const float seconds = n * clip->length();
    const auto& bindings = clip->bindings();
    for (std::size_t i = 0; i < bindings.size(); ++i) {
      Transform* target = Resolve(bindings[i].path);
      if (!target) continue;
      float v = bindings[i].curve.Evaluate(seconds);
      // From 10 towards a curve value of 30 at weight 0.25 gives 15. A NaN entry takes the curve
      // value unblended.
      if (blending && i < snapshot_.size() && !std::isnan(snapshot_[i])) v = snapshot_[i] + (v - snapshot_[i]) * w;
      AnimationClip::Write(*target, bindings[i].property, v);
    }
  }
  // Runs after the curves, so the function can override what they wrote.
  if (s.def.sample) {
    auto sample = s.def.sample;  // the call may add states
    Call("sample", [&] { sample(n); });
  }
}

Transform* Animator::Resolve(const std::string& path) {
  if (path.empty()) return &transform();
  // A cached object is used even if it was renamed or moved since; when the Ref gives null, the
  // path is searched again.
  if (auto it = paths_.find(path); it != paths_.end())
    if (GameObject* g = it->second.get()) return &g->transform();
  Transform* found = transform().Find(path);
  // Only hits are cached, so a missing child is looked for again at each pose and picked up once
  // it exists.
  if (found) paths_[path] = &found->gameObject();
  return found;
}

// Exceptions from callbacks are logged and stopped here, so the rest of the update still runs.
void Animator::Call(const char* what, const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Exception(e, fmt::format("{} (Animator {} of {})", name(), what, GetCurrentStateName()));
  } catch (...) {
    Log::Error("unknown exception in Animator {} on {}", what, name());
  }
}

}  // namespace engine
