/*
 * Draws a weighted slice first and then turns the wheel so that it stops there; the turning itself
 * never decides the prize. Spin fixes selectedItem and finalRotation, Update moves the wheel
 * through Turn in a fast and then a slowing phase, and OnFinishedSpin pays by selectedItem.
 * rotationSpin runs from 0 down to -360 in a round, and the pointer's angle is worked out from it
 * as the wheel turns.
 */
#include "career/SpinWheelManager.hpp"

#include <algorithm>
#include <cmath>

#include "career/Store.hpp"
#include "career/spintimer.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "ui/TableText.hpp"

namespace game {

// Must keep the slice order of kCoins: index 6 is 2500 in both.
const std::array<std::string, SpinWheelManager::kSlices> SpinWheelManager::kResultText{
    "1000", "Better Luck Next Time", "7500", "250", "10000", "200", "2500", "100", "5000", "50", "25000", "500"};

SpinWheelManager::SpinWheelManager() {
  RegisterInvokable("OnSpinButtonClick", [this] { OnSpinButtonClick(); });
  RegisterInvokable("showresult", [this] { showresult(); });
}

SpinWheelManager::~SpinWheelManager() = default;

void SpinWheelManager::OnEnable() { _instance = this; }

void SpinWheelManager::Start() {
  if (!items.empty()) itemDegree = 360.0f / static_cast<float>(items.size());
}

// A press during a spin is logged but starts nothing, so the drawn slice cannot be replaced.
void SpinWheelManager::OnSpinButtonClick() {
  if (!IsWheelSpinning()) {
    Spin();
    if (spintimer* panel = spintimer::Instance()) panel->onclick();
  }
  engine::Analytics::LogEvent("spin_click");
}

bool SpinWheelManager::IsWheelSpinning() const { return isSpinning || isSpinningFianl; }

// Adds up the shares scaled to 1000 and takes the first slice whose running sum passes r. Chances
// 1, 1 and 2 give sums 250, 500 and 1000, so r = 250 picks index 1. Chances of zero or less are
// skipped.
int SpinWheelManager::PickSlice(const std::vector<SpinItem>& slices, int r) {
  long long total = 0;
  for (const SpinItem& item : slices) total += item.chance > 0 ? item.chance : 0;
  if (total <= 0) return -1;
  double sum = 0;
  int last = -1;
  for (std::size_t i = 0; i < slices.size(); ++i) {
    if (slices[i].chance <= 0) continue;
    last = static_cast<int>(i);
    sum += static_cast<double>(kDrawRange) / static_cast<double>(total) * slices[i].chance;
    if (sum > r) return last;
  }
  return last;  // rounding left the sum a hair under the top of the range
}

void SpinWheelManager::Spin() {
  // With a minSpinSpeed of zero the wheel would creep ever slower without arriving, and fewer than
  // three rounds leave no full-speed round before the last two.
  if (items.size() < 3 || spinRounds < 3 || spinSpeed <= 0 || minSpinSpeed <= 0) {
    engine::Log::Warning("The wheel does not spin: {} slices, {} rounds, speeds {} and {}", items.size(), spinRounds,
                         spinSpeed, minSpinSpeed);
    return;
  }
  const int slice = PickSlice(items, engine::Random::Range(0, kDrawRange));
  if (slice < 0) {
    engine::Log::Warning("The wheel does not spin: no slice has a chance");
    return;
  }
  itemDegree = 360.0f / static_cast<float>(items.size());
  if (engine::GameObject* w = wheel.get()) w->transform().localEulerAngles.z = 0;
  if (engine::GameObject* h = handle.get()) h->transform().localEulerAngles.z = 0;
  mSpinCount = 0;
  rotationSpin = 0;
  selectedItem = slice;
  // The middle of the slice, counted downwards: with twelve slices of 30 degrees, slice 3 gives
  // -15 - 90 = -105.
  finalRotation = -itemDegree * 0.5f - itemDegree * static_cast<float>(slice);
  tickSFXPlayed = false;
  isSpinning = true;
  isSpinningFianl = false;
}

void SpinWheelManager::Update() {
  if (IsWheelSpinning()) Turn(engine::Time::deltaTime);
}

void SpinWheelManager::Turn(float deltaTime) {
  const float direction = reverseWheelRotation ? -1.0f : 1.0f;
  bool finished = false;
  if (isSpinning) {
    rotationSpin -= spinSpeed * deltaTime;
    if (rotationSpin <= -360.0f) {
      rotationSpin += 360.0f;
      // With 7 rounds the fast phase ends after 5; restarting at exactly 0 fixes the length of the
      // slowing path.
      if (++mSpinCount >= spinRounds - 2) {
        rotationSpin = 0;
        isSpinning = false;
        isSpinningFianl = true;
        mFinalSpinSpeed = spinSpeed;
      }
    }
  } else if (isSpinningFianl) {
    // p is the share of the slowing path already covered. For a finalRotation of -105 the path is
    // 825 degrees; p runs from 0 to 1, and halfway the default speeds 400 and 40 give 220.
    const float p =
        (static_cast<float>(mSpinCount - spinRounds) * 360.0f + 720.0f - rotationSpin) / (720.0f - finalRotation);
    mFinalSpinSpeed = minSpinSpeed + (spinSpeed - minSpinSpeed) * (1.0f - p);
    rotationSpin -= mFinalSpinSpeed * deltaTime;
    if (mSpinCount < spinRounds) {
      if (rotationSpin <= -360.0f) {
        rotationSpin += 360.0f;
        ++mSpinCount;
      }
    }
    // Both tests are needed: the angle also passes finalRotation in the slowing rounds before the
    // last.
    if (mSpinCount >= spinRounds && rotationSpin <= finalRotation) {
      // Rests on the slice's middle, not a frame's step past it.
      rotationSpin = finalRotation;
      isSpinningFianl = false;
      finished = true;
    }
  }
  // Reversing mirrors only the shown angle; rotationSpin stays at zero or below, which
  // PointerAngle relies on.
  if (engine::GameObject* w = wheel.get()) w->transform().localEulerAngles.z = direction * rotationSpin;
  MovePointer();
  if (finished) OnFinishedSpin();
}

float SpinWheelManager::PointerAngle(float wheelAngle, bool& tick) const {
  tick = false;
  if (itemDegree <= 0) return 0;
  // How far the pointer is into the slice under it; past the middle it rests until the next peg.
  const float x = std::min(-std::fmod(wheelAngle, -itemDegree), itemDegree / 2);
  // The pointer bends over the first quarter and returns over the second. In a 30-degree slice,
  // 3.75 degrees in gives 22.5 with a tick, 11.25 gives 22.5 without one, and 15 or more gives 0.
  const float q = itemDegree / 4;
  const float e = reverseHandleRotation ? -1.0f : 1.0f;
  if (x > q) return e * (kPointerBend - (x - q) / q * kPointerBend);
  tick = true;
  return e * (x / q * kPointerBend);
}

void SpinWheelManager::MovePointer() {
  // Re-arms past the slice's middle, so several frames in one first quarter still make a single
  // beep.
  if (itemDegree > 0 && -std::fmod(rotationSpin, -itemDegree) > itemDegree / 2) tickSFXPlayed = false;
  bool peg = false;
  const float angle = PointerAngle(rotationSpin, peg);
  if (engine::GameObject* h = handle.get()) h->transform().localEulerAngles.z = angle;
  if (peg && !tickSFXPlayed) {
    if (engine::AudioSource* beep = beepAudio.get()) beep->PlayOneShot(beep->clip);
    tickSFXPlayed = true;
  }
}

void SpinWheelManager::OnFinishedSpin() {
  // The items list may be longer than the prize table; a slice past the table pays nothing.
  const bool known = selectedItem >= 0 && selectedItem < kSlices;
  const int coins = known ? kCoins[static_cast<std::size_t>(selectedItem)] : 0;
  if (selectedItem == kEmptySlice) sorry = true;
  if (coins != 0) Store::AddCoins(coins);
  engine::Log::Info("Spin stopped on slice {}: {} coins", selectedItem, coins);
  if (spintimer* panel = spintimer::Instance()) {
    if (engine::GameObject* back = panel->backbtn.get()) back->SetActive(true);
    panel->panelon();
  }
  if (!sorry)
    if (engine::GameObject* party = happyParticle.get()) {
      // Shown afresh so the burst starts over.
      party->SetActive(false);
      party->SetActive(true);
    }
  if (engine::AudioSource* win = winAudio.get()) win->Play();
}

void SpinWheelManager::showresult() {
  if (spintimer* panel = spintimer::Instance())
    if (panel->coinstext && selectedItem >= 0 && selectedItem < kSlices) {
      // The empty slice says so in the selected language; the others show their amount.
      const std::string& result = kResultText[static_cast<std::size_t>(selectedItem)];
      if (selectedItem == kEmptySlice)
        ShowTableText(panel->coinstext.get(), resultFollower_, "better_luck", result);
      else
        ShowFixedText(panel->coinstext.get(), resultFollower_, result);
    }
}

}  // namespace game
