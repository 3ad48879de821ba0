#include "art/RiderAnimation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "art/RiderDrawable.hpp"
#include "art/RiderSkeleton.hpp"
#include "platform/engine/Math.hpp"

namespace game {

namespace {

constexpr std::array<const char*, 4> kPoseStates{RiderAnimation::kSittingIdle, RiderAnimation::kLeanBackward,
                                                 RiderAnimation::kLeanForward, RiderAnimation::kHalfIdle};
constexpr std::array<const char*, RiderPose::kStuntCount> kStuntStates{"Stunt1", "Stunt2", "Stunt3", "Stunt4",
                                                                       "Stunt5", "Stunt6", "Stunt7", "Stunt8"};

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// `cycles` full swings over one pass, starting `phase` of a swing in.
float Wave(float n, float cycles, float phase = 0) { return std::sin((n * cycles + phase) * 2.0f * engine::kPi); }

// Pinned limbs keep the angles they are held at, so a blend towards a free limb starts where it really is.
RiderPose Settle(RiderPose p) {
  const RiderJoints j = RiderSkeleton::Solve(p);
  if (p.nearGrip >= 1) RiderSkeleton::ReachArm(j.shoulder, p.torso, j.nearHand, p.nearShoulder, p.nearElbow);
  if (p.farGrip >= 1) RiderSkeleton::ReachArm(j.shoulder, p.torso, j.farHand, p.farShoulder, p.farElbow);
  if (p.nearPeg >= 1) RiderSkeleton::ReachLeg(j.hip, p.torso, j.nearAnkle, p.nearHip, p.nearKnee);
  if (p.farPeg >= 1) RiderSkeleton::ReachLeg(j.hip, p.torso, j.farAnkle, p.farHip, p.farKnee);
  return p;
}

// The target's joint angles turned by whole turns to lie within half a turn of the reference's, so a blend
// swings each limb the short way round: the pinning of hands and feet measures angles that way too.
RiderPose Unwrapped(RiderPose target, const RiderPose& reference) {
  auto near = [](float& a, float ref) {
    while (a - ref > 180.0f) a -= 360.0f;
    while (a - ref < -180.0f) a += 360.0f;
  };
  near(target.torso, reference.torso);
  near(target.head, reference.head);
  near(target.nearShoulder, reference.nearShoulder);
  near(target.nearElbow, reference.nearElbow);
  near(target.farShoulder, reference.farShoulder);
  near(target.farElbow, reference.farElbow);
  near(target.nearHip, reference.nearHip);
  near(target.nearKnee, reference.nearKnee);
  near(target.farHip, reference.farHip);
  near(target.farKnee, reference.farKnee);
  return target;
}

// Blend for limbs that let go of or take hold of a grip or a peg: a hand lets go early, while its angles are
// still near where the bar held them, and takes hold late, once they are near again. Pinning measures angles
// the short way round, so a limb pinned while far off its free angles could flip.
RiderPose BlendLimbs(const RiderPose& a, const RiderPose& b, float t) {
  RiderPose p = Blend(a, b, t);
  auto hold = [t](float from, float to) {
    if (to < from) return from + (to - from) * Smooth(t * 3.0f);
    if (to > from) return from + (to - from) * Smooth(t * 3.0f - 2.0f);
    return to;
  };
  p.nearGrip = hold(a.nearGrip, b.nearGrip);
  p.farGrip = hold(a.farGrip, b.farGrip);
  p.nearPeg = hold(a.nearPeg, b.nearPeg);
  p.farPeg = hold(a.farPeg, b.farPeg);
  return p;
}

// The held pose of a stunt, pushed further than the still pose where the race camera would lose it.
RiderPose KeyPose(int number) {
  RiderPose p = RiderPose::Stunt(number);
  switch (number) {
    case 3:  // heel clicker: thrown back, both legs steep up over the bars
      p.torso = -16.0f;
      p.head = 12.0f;
      p.nearHip = 126.0f;
      p.farHip = 130.0f;
      p.nearKnee = 4.0f;
      p.farKnee = 2.0f;
      break;
    case 4:  // backflip lean: laid flat back along the seat, arms flung over the head, knees pulled up
      p.hipX = 0.04f;
      p.hipY = 0.02f;
      p.torso = -72.0f;
      p.head = 14.0f;
      p.nearGrip = p.farGrip = 0;
      p.nearShoulder = 172.0f;
      p.nearElbow = 16.0f;
      p.farShoulder = 160.0f;
      p.farElbow = 22.0f;
      p.nearHip = 78.0f;
      p.nearKnee = 96.0f;
      p.farHip = 70.0f;
      p.farKnee = 88.0f;
      break;
    case 5:  // cancan: the kicked leg higher
      p.farHip = 124.0f;
      break;
    default:
      return p;
  }
  return Settle(p);
}

// The swings and kicks on top of a held stunt, at full strength; `n` runs over the clip.
void AddStuntMotion(int number, float n, float strength, RiderPose& p) {
  const float s = strength;
  switch (number) {
    case 1:  // superman: flutter kicks, the body bobbing on the bars
      p.nearHip += 18.0f * s * Wave(n, 3.0f);
      p.farHip -= 18.0f * s * Wave(n, 3.0f);
      p.nearKnee += 12.0f * s * (0.5f + 0.5f * Wave(n, 3.0f, 0.25f));
      p.farKnee += 12.0f * s * (0.5f - 0.5f * Wave(n, 3.0f, 0.25f));
      p.hipY += 0.04f * s * Wave(n, 1.5f);
      break;
    case 2:  // no-hands: both arms waving
      p.nearShoulder += 24.0f * s * Wave(n, 2.5f);
      p.farShoulder -= 24.0f * s * Wave(n, 2.5f);
      p.nearElbow += 22.0f * s * (0.5f + 0.5f * Wave(n, 2.5f, 0.25f));
      p.farElbow += 22.0f * s * (0.5f + 0.5f * Wave(n, 2.5f, 0.75f));
      p.torso -= 5.0f * s * Wave(n, 1.25f);
      break;
    case 3: {  // heel clicker: the legs part and clap together
      const float apart = 0.5f + 0.5f * std::cos(n * 2.5f * 2.0f * engine::kPi);
      p.nearHip -= 22.0f * s * apart;
      p.farHip += 10.0f * s * apart;
      p.nearKnee += 16.0f * s * apart;
      p.torso -= 4.0f * s * apart;
      break;
    }
    case 4:  // backflip lean: rocking on the back, the knees pedalling
      p.torso += 8.0f * s * Wave(n, 1.25f);
      p.nearHip += 18.0f * s * Wave(n, 2.5f);
      p.farHip -= 18.0f * s * Wave(n, 2.5f);
      p.nearKnee += 14.0f * s * Wave(n, 2.5f, 0.25f);
      p.farKnee -= 14.0f * s * Wave(n, 2.5f, 0.25f);
      p.nearShoulder += 12.0f * s * Wave(n, 1.25f, 0.5f);
      break;
    case 5:  // cancan: the crossed leg kicking
      p.farHip += 26.0f * s * Wave(n, 3.0f);
      p.farKnee += 22.0f * s * (0.5f - 0.5f * Wave(n, 3.0f));
      p.torso -= 5.0f * s * Wave(n, 3.0f);
      break;
    case 6:  // nac-nac: the leg swung back waving up and down
      p.farHip -= 22.0f * s * Wave(n, 2.5f);
      p.farKnee += 16.0f * s * (0.5f + 0.5f * Wave(n, 2.5f, 0.25f));
      p.torso += 5.0f * s * Wave(n, 2.5f);
      break;
    case 7:  // seat grab: the legs swinging loose
      p.nearHip += 24.0f * s * Wave(n, 2.0f);
      p.farHip += 24.0f * s * Wave(n, 2.0f, 0.3f);
      p.nearKnee += 12.0f * s * (0.5f + 0.5f * Wave(n, 2.0f, 0.25f));
      p.hipX += 0.03f * s * Wave(n, 2.0f);
      break;
    case 8:  // cliffhanger: arms waving overhead, the body swaying
      p.nearShoulder += 22.0f * s * Wave(n, 2.5f);
      p.farShoulder += 22.0f * s * Wave(n, 2.5f, 0.5f);
      p.torso += 5.0f * s * Wave(n, 1.25f);
      p.hipY += 0.03f * s * Wave(n, 2.5f, 0.25f);
      break;
    default:
      break;
  }
}

// The Animator's shared view of the rider: each state's sample starts from the pose on screen when the state
// was entered, and eases from it while the Animator blends.
struct Rig {
  engine::Ref<RiderDrawable> rider;
  engine::Animator* anim = nullptr;
  std::string state;
  bool blending = false;
  float weight = 1;
  RiderPose from;

  void Sample(const std::string& name, float n, const std::function<RiderPose(float, const RiderPose&)>& pose) {
    RiderDrawable* r = rider.get();
    if (!r) return;
    const bool nowBlending = anim->IsInTransition();
    const float w = anim->blendWeight();
    if (name != state || (nowBlending && (!blending || w < weight))) {
      from = r->pose;
      state = name;
    }
    blending = nowBlending;
    weight = w;
    RiderPose p = pose(n, from);
    if (nowBlending) p = BlendLimbs(from, Unwrapped(p, from), Smooth(w));
    r->pose = p;
  }
};

}  // namespace

const char* RiderAnimation::StuntState(int number) {
  return number >= 1 && number <= RiderPose::kStuntCount ? kStuntStates[static_cast<std::size_t>(number - 1)] : "";
}

RiderPose RiderAnimation::StuntAt(int number, float n, const RiderPose& from) {
  n = std::clamp(n, 0.0f, 1.0f);
  const RiderPose stunt = KeyPose(number);
  RiderPose p;
  if (n < kStuntIn)
    p = BlendLimbs(from, Unwrapped(stunt, from), Smooth(n / kStuntIn));
  else if (n <= kStuntOut)
    p = stunt;
  else
    p = BlendLimbs(Unwrapped(stunt, RiderPose::Seated()), RiderPose::Seated(),
                   Smooth((n - kStuntOut) / (1.0f - kStuntOut)));
  const float strength = Smooth(n / kStuntIn) * (1.0f - Smooth((n - kStuntOut) / (1.0f - kStuntOut)));
  AddStuntMotion(number, n, strength, p);
  return p;
}

RiderPose RiderAnimation::PoseOf(std::string_view state) {
  if (state == RiderAnimation::kLeanBackward) return RiderPose::LeanBack();
  if (state == RiderAnimation::kLeanForward) return RiderPose::LeanForward();
  if (state == RiderAnimation::kHalfIdle) return RiderPose::HalfIdle();
  return RiderPose::Seated();
}

engine::Animator* RiderAnimation::Attach(engine::GameObject& chassis) {
  RiderDrawable* rider = chassis.GetComponentInChildren<RiderDrawable>(true);
  if (!rider) return nullptr;
  auto* anim = chassis.AddComponent<engine::Animator>();
  auto rig = std::make_shared<Rig>();
  rig->rider = rider;
  rig->anim = anim;
  rig->from = rider->pose;

  for (const char* name : kPoseStates) {
    const std::string state = name;
    const RiderPose held = PoseOf(state);
    anim->AddState({.name = state, .sample = [rig, state, held](float n) {
                      rig->Sample(state, n, [&held](float, const RiderPose&) { return held; });
                    }});
  }
  for (int number = 1; number <= RiderPose::kStuntCount; ++number) {
    const std::string state = StuntState(number);
    anim->AddState({.name = state, .length = kStuntSeconds, .loop = false, .sample = [rig, state, number](float n) {
                      rig->Sample(state, n,
                                  [number](float t, const RiderPose& from) { return StuntAt(number, t, from); });
                    }});
  }
  anim->SetDefaultState(RiderAnimation::kSittingIdle);

  // A pose asked for during a stunt waits for the end of the clip.
  for (const char* pose : kPoseStates) {
    // Asking for the pose already shown only uses up the trigger; a blend would hold back a stunt for nothing.
    for (const char* from : kPoseStates)
      anim->AddTransition({.from = from,
                           .to = pose,
                           .conditions = {engine::AnimatorCondition::Trigger(pose)},
                           .duration = std::string_view(from) == pose ? 0.0f : kPoseBlendSeconds});
    for (const char* from : kStuntStates)
      anim->AddTransition({.from = from,
                           .to = pose,
                           .conditions = {engine::AnimatorCondition::Trigger(pose)},
                           .duration = kPoseBlendSeconds,
                           .hasExitTime = true,
                           .exitTime = 1.0f});
  }
  for (const char* stunt : kStuntStates)
    anim->AddTransition(
        {.to = stunt, .conditions = {engine::AnimatorCondition::Trigger(stunt)}, .duration = kStuntBlendSeconds});
  return anim;
}

}  // namespace game
