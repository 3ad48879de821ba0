/*
 * Turns the static Tween calls into tracks and hands them to the current TweenModule, which runs
 * them. Vector calls go through AddVector with a getter, a setter and a resolver that works out
 * the end value; colour calls go through AddColor; ValueTo builds its track directly. The module
 * calls Begin once when a tween starts, so start values are read after any delay, and then Apply
 * with a progress t. Tracks hold their objects through Ref and report through Alive whether the
 * target still exists, which has to be checked before Begin.
 */
#include "platform/engine/tween/Tween.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Automatable.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/tween/TweenTrack.hpp"

namespace engine {
namespace {

// Only From changes the path through AddVector. To and By differ just in the resolver they pass.
enum class Mode { To, From, By };

// A position, rotation or scale of one object; only the axes the caller named are written.
class VectorTrack final : public TweenTrack {
 public:
  using Getter = Vector3 (*)(GameObject&, bool local);
  using Setter = void (*)(GameObject&, bool local, Vector3);
  // Where a "to" or "by" tween ends, from where it starts.
  using Resolve = Vector3 (*)(Vector3 start, const Axes& axes);

  VectorTrack(GameObject& object, bool local, Axes axes, Getter get, Setter set, Resolve resolve)
      : object_(&object), local_(local), axes_(std::move(axes)), get_(get), set_(set), resolve_(resolve) {}

  // "From": jump to the given values now and head back to the current ones.
  void PlaceAtFrom() {
    // The current value must be read before the jump overwrites it. With the object at x = 5,
    // MoveFrom with X(0) stores to_.x = 5 and from_.x = 0, then moves the object to 0; y and z are
    // equal in both.
    to_ = get_(*object_, local_);
    from_ = axes_.Over(to_);
    set_(*object_, local_, from_);
    // Tells Begin that both ends are fixed. Otherwise it would read the values just set as the
    // start and resolve a new end from them.
    resolve_ = nullptr;
  }

  bool Alive() const override { return static_cast<bool>(object_); }
  GameObject* Owner() const override { return object_.get(); }
  void Begin() override {
    if (!resolve_) return;
    // Read here and not in the constructor, so a delayed tween starts from wherever the object is
    // by then.
    from_ = get_(*object_, local_);
    to_ = resolve_(from_, axes_);
  }
  void Apply(EaseType ease, float t) override {
    GameObject* g = object_.get();
    if (!g) return;
    // Starts from the present value, not from_, so changes other code makes to the unnamed axes
    // during the tween survive.
    Vector3 v = get_(*g, local_);
    if (axes_.x()) v.x = Value(ease, from_.x, to_.x, t);
    if (axes_.y()) v.y = Value(ease, from_.y, to_.y, t);
    if (axes_.z()) v.z = Value(ease, from_.z, to_.z, t);
    set_(*g, local_, v);
  }

 private:
  Ref<GameObject> object_;
  bool local_;
  Axes axes_;
  Getter get_;
  Setter set_;
  // Null once PlaceAtFrom has fixed both ends.
  Resolve resolve_;
  Vector3 from_, to_;
};

Vector3 GetPosition(GameObject& g, bool local) {
  return local ? g.transform().localPosition : g.transform().position();
}
void SetPosition(GameObject& g, bool local, Vector3 v) {
  if (local)
    g.transform().localPosition = v;
  else
    g.transform().SetPosition(v);
}
// Scale has no world variant here, so the flag is ignored; it exists to match the Getter and
// Setter signatures.
Vector3 GetScale(GameObject& g, bool) { return g.transform().localScale; }
void SetScale(GameObject& g, bool, Vector3 v) { g.transform().localScale = v; }
Vector3 GetRotation(GameObject& g, bool local) {
  return local ? g.transform().localEulerAngles : g.transform().eulerAngles();
}
void SetRotation(GameObject& g, bool local, Vector3 v) {
  if (local)
    g.transform().localEulerAngles = v;
  else
    g.transform().SetEulerAngles(v);
}

Vector3 ResolveTo(Vector3 start, const Axes& axes) { return axes.Over(start); }
// Unnamed axes add 0, so they resolve to their start.
Vector3 ResolveAdd(Vector3 start, const Axes& axes) { return start + axes.Or(0.0f); }
Vector3 ResolveMultiply(Vector3 start, const Axes& axes) {
  // The neutral factor is 1 here; filling with 0 would flatten the axes the caller left out.
  Vector3 f = axes.Or(1.0f);
  return {start.x * f.x, start.y * f.y, start.z * f.z};
}
// Moves the end to the nearest equivalent angle, so plain interpolation takes the short way. From
// 350 to 10 the difference is +20 and the end becomes 370, not 10, which would sweep back through
// 180. The result may therefore lie outside 0..360.
Vector3 ResolveShortestAngle(Vector3 start, const Axes& axes) {
  Vector3 target = axes.Over(start);
  return {start.x + Mathf::DeltaAngle(start.x, target.x), start.y + Mathf::DeltaAngle(start.y, target.y),
          start.z + Mathf::DeltaAngle(start.z, target.z)};
}

// The tints of the object's graphics, found when the tween begins.
class ColorTrack final : public TweenTrack {
 public:
  // isSingle_ is stored apart from single_ because the Ref stops being true when the component
  // goes away. Testing the Ref alone would then mistake the track for one that tints the whole
  // object.
  ColorTrack(GameObject& object, Component* single, bool includeChildren, bool alphaOnly, Color target)
      : object_(&object),
        single_(single),
        isSingle_(single != nullptr),
        includeChildren_(includeChildren),
        alphaOnly_(alphaOnly),
        target_(target) {}

  bool Alive() const override { return isSingle_ ? static_cast<bool>(single_) : static_cast<bool>(object_); }
  GameObject* Owner() const override { return object_.get(); }
  // Fixes the list of graphics and their start colours for the whole tween; graphics added later
  // are not tinted.
  void Begin() override {
    targets_.clear();
    if (isSingle_) {
      Add(*single_);
      return;
    }
    Collect(*object_);
  }
  void Apply(EaseType ease, float t) override {
    for (auto& target : targets_) {
      // One graphic may be destroyed while the others go on, so each is checked before its raw
      // pointer is used.
      if (!target.component) continue;
      // Keeps the present red, green and blue in a fade, so other code may change them while the
      // alpha is animated.
      Color now = target.graphic->GetColor();
      const Color& s = target.start;
      now.a = Value(ease, s.a, target_.a, t);
      if (!alphaOnly_) {
        now.r = Value(ease, s.r, target_.r, t);
        now.g = Value(ease, s.g, target_.g, t);
        now.b = Value(ease, s.b, target_.b, t);
      }
      target.graphic->SetColor(now);
    }
  }

 private:
  // graphic points into the same object as component. The Ref is what tells whether that pointer
  // may still be used.
  struct Target {
    Ref<Component> component;
    ColorTarget* graphic;
    Color start;
  };
  void Add(Component& c) {
    // Components that are not a ColorTarget are passed over, so an object without graphics gives
    // an empty list and Apply does nothing.
    if (auto* graphic = dynamic_cast<ColorTarget*>(&c)) targets_.push_back({&c, graphic, graphic->GetColor()});
  }
  void Collect(GameObject& g) {
    // A destroyed component can still be in the list, hence the check. Children are then walked
    // depth first.
    for (auto& c : g.components())
      if (!c->life().destroyed) Add(*c);
    if (!includeChildren_) return;
    for (auto& child : g.children()) Collect(*child);
  }

  Ref<GameObject> object_;
  Ref<Component> single_;
  bool isSingle_;
  bool includeChildren_;
  bool alphaOnly_;
  Color target_;
  std::vector<Target> targets_;
};

// Feeds an eased number to a callback instead of writing to an object. The owner is optional and
// only limits the tween's life.
class ValueTrack final : public TweenTrack {
 public:
  // owned_ records whether there was an owner at all, so a lost owner is not confused with none
  // given.
  ValueTrack(GameObject* owner, float from, float to, std::function<void(float)> onValue)
      : owner_(owner), owned_(owner != nullptr), from_(from), to_(to), onValue_(std::move(onValue)) {}

  // Without an owner the track itself never dies; the module ends it when its scene unloads.
  bool Alive() const override { return !owned_ || static_cast<bool>(owner_); }
  GameObject* Owner() const override { return owner_.get(); }
  // Both ends are given by the caller, so there is nothing to read at the start.
  void Begin() override {}
  void Apply(EaseType ease, float t) override {
    if (onValue_) onValue_(Value(ease, from_, to_, t));
  }

 private:
  Ref<GameObject> owner_;
  bool owned_;
  float from_, to_;
  std::function<void(float)> onValue_;
};

// Shared by the calls that create tweens; they return an empty handle when this gives null.
TweenModule* Module(const char* what) {
  TweenModule* m = TweenModule::Current();
  if (!m) Log::Error("Tween.{} called without a TweenModule; nothing is animated", what);
  return m;
}

TweenHandle AddVector(const char* what, TweenKind kind, GameObject& object, bool local, Axes axes, Mode mode,
                      VectorTrack::Getter get, VectorTrack::Setter set, VectorTrack::Resolve resolve,
                      TweenParams params) {
  TweenModule* m = Module(what);
  if (!m) return {};
  auto track = std::make_unique<VectorTrack>(object, local, std::move(axes), get, set, resolve);
  // Must come before Add, which may run a tween of zero length to its end at once. It also makes
  // the jump visible right away, even when the tween has a delay.
  if (mode == Mode::From) track->PlaceAtFrom();
  return m->Add(kind, object.GetInstanceID(), std::move(track), std::move(params));
}

// The key decides which colour tweens replace each other. Whole-object calls pass the object's id
// and single-graphic calls the component's id. Fades and colours share one kind, so a ColorTo that
// starts ends a running FadeTo with the same key.
TweenHandle AddColor(const char* what, GameObject& object, Component* single, std::uint64_t key, bool alphaOnly,
                     Color target, TweenParams params) {
  TweenModule* m = Module(what);
  if (!m) return {};
  auto track = std::make_unique<ColorTrack>(object, single, params.includeChildren, alphaOnly, target);
  return m->Add(TweenKind::Color, key, std::move(track), std::move(params));
}

}  // namespace

TweenHandle Tween::MoveTo(GameObject& object, Axes position, TweenParams params) {
  // Copied out first: params is moved in the same call below, and the order in which arguments are
  // evaluated is unspecified.
  bool local = params.isLocal;
  return AddVector("MoveTo", TweenKind::Move, object, local, std::move(position), Mode::To, GetPosition, SetPosition,
                   ResolveTo, std::move(params));
}
TweenHandle Tween::MoveFrom(GameObject& object, Axes position, TweenParams params) {
  bool local = params.isLocal;
  // PlaceAtFrom clears the resolver, so the ResolveTo passed by the From calls is never run.
  return AddVector("MoveFrom", TweenKind::Move, object, local, std::move(position), Mode::From, GetPosition,
                   SetPosition, ResolveTo, std::move(params));
}
TweenHandle Tween::MoveBy(GameObject& object, Axes amount, TweenParams params) {
  bool local = params.isLocal;
  return AddVector("MoveBy", TweenKind::Move, object, local, std::move(amount), Mode::By, GetPosition, SetPosition,
                   ResolveAdd, std::move(params));
}

TweenHandle Tween::ScaleTo(GameObject& object, Axes scale, TweenParams params) {
  return AddVector("ScaleTo", TweenKind::Scale, object, true, std::move(scale), Mode::To, GetScale, SetScale, ResolveTo,
                   std::move(params));
}
TweenHandle Tween::ScaleFrom(GameObject& object, Axes scale, TweenParams params) {
  return AddVector("ScaleFrom", TweenKind::Scale, object, true, std::move(scale), Mode::From, GetScale, SetScale,
                   ResolveTo, std::move(params));
}
TweenHandle Tween::ScaleBy(GameObject& object, Axes factor, TweenParams params) {
  // By means a factor for scale: ScaleBy with X(2) doubles the width and leaves y and z as they
  // are.
  return AddVector("ScaleBy", TweenKind::Scale, object, true, std::move(factor), Mode::By, GetScale, SetScale,
                   ResolveMultiply, std::move(params));
}

TweenHandle Tween::RotateTo(GameObject& object, Axes eulerDegrees, TweenParams params) {
  bool local = params.isLocal;
  return AddVector("RotateTo", TweenKind::Rotate, object, local, std::move(eulerDegrees), Mode::To, GetRotation,
                   SetRotation, ResolveShortestAngle, std::move(params));
}
TweenHandle Tween::RotateFrom(GameObject& object, Axes eulerDegrees, TweenParams params) {
  bool local = params.isLocal;
  return AddVector("RotateFrom", TweenKind::Rotate, object, local, std::move(eulerDegrees), Mode::From, GetRotation,
                   SetRotation, ResolveTo, std::move(params));
}
TweenHandle Tween::RotateBy(GameObject& object, Axes degrees, TweenParams params) {
  bool local = params.isLocal;
  // Adds the degrees as given, with no shortest-way step, so 720 makes two full turns.
  return AddVector("RotateBy", TweenKind::Rotate, object, local, std::move(degrees), Mode::By, GetRotation, SetRotation,
                   ResolveAdd, std::move(params));
}

TweenHandle Tween::FadeTo(GameObject& object, float alpha, TweenParams params) {
  // The white is only a carrier for alpha; an alpha-only track never reads its red, green and
  // blue.
  return AddColor("FadeTo", object, nullptr, object.GetInstanceID(), true, Color(1, 1, 1, alpha), std::move(params));
}
TweenHandle Tween::FadeTo(Component& graphic, float alpha, TweenParams params) {
  // The track needs an owner object, and the dereference below relies on this check.
  if (!graphic.gameObject()) return {};
  return AddColor("FadeTo", *graphic.gameObject(), &graphic, graphic.GetInstanceID(), true, Color(1, 1, 1, alpha),
                  std::move(params));
}
TweenHandle Tween::ColorTo(GameObject& object, Color color, TweenParams params) {
  return AddColor("ColorTo", object, nullptr, object.GetInstanceID(), false, color, std::move(params));
}
TweenHandle Tween::ColorTo(Component& graphic, Color color, TweenParams params) {
  if (!graphic.gameObject()) return {};
  return AddColor("ColorTo", *graphic.gameObject(), &graphic, graphic.GetInstanceID(), false, color, std::move(params));
}

TweenHandle Tween::ValueTo(float from, float to, TweenParams params, std::function<void(float)> onValue) {
  TweenModule* m = Module("ValueTo");
  if (!m) return {};
  // Key 0 is shared by these tweens, but the module does not replace tweens of kind Value, so
  // several can run side by side.
  return m->Add(TweenKind::Value, 0, std::make_unique<ValueTrack>(nullptr, from, to, std::move(onValue)),
                std::move(params));
}
TweenHandle Tween::ValueTo(GameObject& owner, float from, float to, TweenParams params,
                           std::function<void(float)> onValue) {
  TweenModule* m = Module("ValueTo");
  if (!m) return {};
  return m->Add(TweenKind::Value, owner.GetInstanceID(),
                std::make_unique<ValueTrack>(&owner, from, to, std::move(onValue)), std::move(params));
}

void Tween::Stop(GameObject& object, bool includeChildren) {
  // Unlike the calls that create tweens, stopping and asking without a module is silent: there is
  // nothing to stop, and the queries return false.
  if (TweenModule* m = TweenModule::Current()) m->Stop(object, includeChildren);
}
void Tween::Stop(TweenHandle handle) {
  if (TweenModule* m = TweenModule::Current()) m->Stop(handle);
}
bool Tween::IsTweening(GameObject& object) {
  TweenModule* m = TweenModule::Current();
  return m && m->IsTweening(object);
}
bool Tween::IsRunning(TweenHandle handle) {
  TweenModule* m = TweenModule::Current();
  return m && m->IsRunning(handle);
}

}  // namespace engine
