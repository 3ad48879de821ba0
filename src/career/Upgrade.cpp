/*
 * Keeps the shown bike, its price, its buttons and its stat bars in step with carIndex, and writes
 * purchases to Prefs. A browse click moves the bars at once and schedules the change of carIndex,
 * which then refreshes the bike, price, buttons and labels. Ownership lives in the stored string
 * and in the page's copy, vehiclePurchasedStr; MarkOwned updates both, and CarUnlockCheck picks
 * the buttons from the copy.
 */
#include "career/Upgrade.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "ads/AdManager.hpp"
#include "ads/AdsManager.hpp"
#include "career/Counters.hpp"
#include "career/GameEnum.hpp"
#include "menu/AudioClipManager.hpp"
#include "menu/PageHandler.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/tween/Tween.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "promo/SharePage.hpp"

namespace game {

namespace {

// The string WriteOwned starts from when nothing is stored, with bike 0 already owned: unlocking
// bike 3 then stores 1001000000.
constexpr const char* kFirstRunOwned = "1000000000";
// Ten, taken from kAllOwned, so the index limit and the all-owned comparison change together.
constexpr int kOwnershipLength = static_cast<int>(std::char_traits<char>::length(Upgrade::kAllOwned));
constexpr int kUnpriced = std::numeric_limits<int>::max();  // never affordable

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// An index outside the list leaves the label as it was, so a short or empty list does no harm.
void SetLabel(const engine::Ref<engine::Text>& label, const std::vector<std::string>& values, int index) {
  if (label && index >= 0 && index < static_cast<int>(values.size()))
    label->text = values[static_cast<std::size_t>(index)];
}

std::string StoredOwnership() { return engine::Prefs::GetString(GameEnum::vehiclePurchased, Upgrade::kNoneOwned); }

void PlayClick() {
  if (AudioClipManager* sounds = AudioClipManager::Instance()) sounds->Play(1);
}

}  // namespace

// Invoke and IsInvoking find these methods by the string, so a renamed string must change there
// too.
Upgrade::Upgrade() {
  RegisterInvokable("ChangeNextCar", [this] { ChangeNextCar(); });
  RegisterInvokable("ChangePreviousCar", [this] { ChangePreviousCar(); });
  RegisterInvokable("BikeTweenComeBackNxt", [this] { BikeTweenComeBackNxt(); });
  RegisterInvokable("Open_ModeSelectionPage", [] {
    if (PageHandler* pages = PageHandler::_instance.get()) pages->Open_ModeSelectionPage();
  });
}

void Upgrade::Start() {
  _instance = this;
  SetShown(previousBtn, false);
  engine::Log::Info("upgrade Start::");
  // Must be loaded before CheckBuyBtn runs below: CarUnlockCheck gives up on an empty string and
  // would leave the buttons unset.
  vehiclePurchasedStr = engine::Prefs::GetString(GameEnum::vehiclePurchased);
  if (mainCam) {
    camInitPos = mainCam->transform().position();
    camInitRotation = mainCam->transform().localEulerAngles;
  }
  engine::Log::Info("bikes unlock {0}", vehiclePurchasedStr);

  // Back from a race the garage shows the bike that was raced, with the bars and buttons of that bike.
  if (myCars.empty()) return;
  // carIndex is static and may come from an earlier scene, so it is fitted to this garage's list
  // before it is used.
  carIndex = std::clamp(carIndex, 0, LastIndex());
  if (carIndex > 0) {
    ShowBike(carIndex);
    SetShown(previousBtn, true);
    if (carIndex == LastIndex()) SetShown(nextBtn, false);
    // One step for each bike passed: for bike 4 the bars rise by 0.20 over their starting fill, as
    // four presses of next would do.
    FillBikeDetails(kStatStep * static_cast<float>(carIndex));
    CheckBuyBtn();
    ChangeTruckDetails();
  }
}

void Upgrade::OnEnable() {
  UpdateCoinText();
  if (PageHandler* pages = PageHandler::_instance.get()) pages->pageType = PageHandler::pageTypeEnum::upgrade;
  SetShown(myCar, true);
  engine::Log::Info("Car Index is:Zero");
  ChangeTruckDetails();
  SetShown(ShareBtn, false);
  SetShown(loading, false);
  // CarUnlockCheck leaves the buttons alone once the stored string equals kAllOwned, so they are
  // set here instead.
  if (StoredOwnership() == kAllOwned) {
    SetShown(ShareBtn, false);
    SetShown(buyBtn, false);
    SetShown(GetFreeBtn, false);
    SetShown(clickToStart, true);
  }
  if (loadingBar) loadingBar->fillAmount = 0;
  if (AdManager* ads = AdManager::_instance.get()) ads->RunActions(PageType::Upgrade, 1, 0);
}

// ---------------------------------------------------------------- browsing

bool Upgrade::Changing() const { return IsInvoking("ChangeNextCar") || IsInvoking("ChangePreviousCar"); }

// A press during a change, or towards a bike that is not there, would move the bars without moving the bike.
void Upgrade::NextClick() {
  if (Changing() || carIndex >= LastIndex()) return;
  PlayClick();
  SetShown(myCar, false);
  // The bars move now but carIndex only when ChangeNextCar runs, half a second later; Changing
  // blocks further presses in between, so the two cannot drift apart.
  FillBikeDetails(kStatStep);
  SetShown(previousBtn, true);
  Invoke("ChangeNextCar", kChangeDelay);
}

void Upgrade::PreviousClick() {
  if (Changing() || carIndex <= 0) return;
  PlayClick();
  SetShown(myCar, false);
  DecreaseBikeDetails(kStatStep);
  SetShown(nextBtn, true);
  // While this call is pending Changing holds back both browse buttons, not just this one.
  Invoke("ChangePreviousCar", kChangeDelay);
}

// Shows myCar again before the bounds check, so even a refused step undoes the hiding done by
// NextClick.
void Upgrade::ChangeNextCar() {
  SetShown(myCar, true);
  if (carIndex >= LastIndex()) return;
  carIndex += 1;
  SetShown(previousBtn, true);
  ShowBike(carIndex);
  if (carIndex == LastIndex()) SetShown(nextBtn, false);
  CheckBuyBtn();
  ChangeTruckDetails();
}

void Upgrade::ChangePreviousCar() {
  SetShown(myCar, true);
  if (carIndex <= 0) return;
  carIndex -= 1;
  SetShown(nextBtn, true);
  ShowBike(carIndex);
  if (carIndex == 0) SetShown(previousBtn, false);
  CheckBuyBtn();
  ChangeTruckDetails();
}

// An index outside the list hides every bike.
void Upgrade::ShowBike(int index) {
  for (std::size_t i = 0; i < myCars.size(); ++i) SetShown(myCars[i], static_cast<int>(i) == index);
}

void Upgrade::CheckBuyBtn() {
  if (carIndex >= 0 && carIndex < static_cast<int>(vehicleCostArray.size())) {
    // BuyClick charges this cached price, so it has to be refreshed whenever carIndex changes.
    vehicleCost = vehicleCostArray[static_cast<std::size_t>(carIndex)];
    if (priceText) priceText->text = std::to_string(vehicleCost);
  } else {
    engine::Log::Error("No price for bike {0}", carIndex);
    // A bike without a price must not be sold for the previous bike's cost; any wallet below the
    // int maximum now fails BuyClick's check.
    vehicleCost = kUnpriced;
    if (priceText) priceText->text.clear();
  }
  CarUnlockCheck(carIndex);
}

void Upgrade::CheckBuyBtuttons() { CheckBuyBtn(); }

// True means owned and the buttons switched. False does not always mean locked: it is also
// returned when all bikes are owned, when the index is outside the string, or when a button is
// missing.
bool Upgrade::CarUnlockCheck(int index) {
  if (vehiclePurchasedStr.empty()) {
    engine::Log::Warning("vehiclePurchasedStr is NULL or Empty");
    return false;
  }
  if (index < 0 || index >= static_cast<int>(vehiclePurchasedStr.size())) {
    engine::Log::Error("Invalid index: {0} | Length: {1}", index, vehiclePurchasedStr.size());
    return false;
  }
  if (StoredOwnership() == kAllOwned) return false;
  // All four buttons are needed before one is touched, so the page never shows half of a change.
  if (!selectBtn || !clickToStart || !buyBtn || !GetFreeBtn) {
    engine::Log::Warning("One or more UI button references are NULL!");
    return false;
  }
  const bool owned = vehiclePurchasedStr[static_cast<std::size_t>(index)] == '1';
  SetShown(selectBtn, owned);
  SetShown(clickToStart, owned);
  SetShown(buyBtn, !owned);
  SetShown(GetFreeBtn, !owned);
  if (owned) engine::Log::Info("CheckBuyBtn_:{0}", index);
  return owned;
}

void Upgrade::ChangeTruckDetails() {
  // An empty power list switches off the whole panel, the name included.
  if (vehiclePower.empty()) return;
  SetLabel(truckPowerTxt, vehiclePower, carIndex);
  SetLabel(truckTorqueTxt, vehicleSpeed, carIndex);
  SetLabel(truckWeightTxt, vehicleWeight, carIndex);
  SetLabel(truckChassisTxt, vehicleGrip, carIndex);
  SetLabel(vehicleNameTxt, vehicleName, carIndex);
}

// The bars are moved by steps and not set from the bike, so each step forward needs its step back.
// The clamp stops a bar at 0.98 at 1.0 when 0.05 is added.
void Upgrade::AddToStatBars(float value) {
  for (auto* bar : {bikePerformance.get(), bikeSpeed.get(), bikeAcceleration.get()})
    if (bar) bar->fillAmount = std::clamp(bar->fillAmount + value, 0.0f, 1.0f);
}

void Upgrade::FillBikeDetails(float value) { AddToStatBars(value); }

void Upgrade::DecreaseBikeDetails(float value) { AddToStatBars(-value); }

// ---------------------------------------------------------------- owning

bool Upgrade::WriteOwned(int index) {
  // The string has ten places, so only bikes 0 to 9 can be stored as owned, however many the
  // garage lists.
  if (index < 0 || index >= kOwnershipLength) {
    engine::Log::Error("Invalid index: {0} | Length: {1}", index, kOwnershipLength);
    return false;
  }
  std::string owned = engine::Prefs::GetString(GameEnum::vehiclePurchased, kFirstRunOwned);
  // A shorter stored string is filled up with locked bikes, 101 becoming 1010000000; without this
  // the write below could land past its end. A longer one is kept whole.
  if (static_cast<int>(owned.size()) < kOwnershipLength) owned.resize(kOwnershipLength, '0');
  owned[static_cast<std::size_t>(index)] = '1';
  engine::Prefs::SetString(GameEnum::vehiclePurchased, owned);
  engine::Log::Info("you can buy");
  return true;
}

bool Upgrade::MarkOwned(int index) {
  // A refused index leaves both the store and the page's copy unchanged.
  if (!WriteOwned(index)) return false;
  vehiclePurchasedStr = engine::Prefs::GetString(GameEnum::vehiclePurchased);
  return true;
}

// Tests ownership first, so an owned bike is not charged again, then the price. Coins are taken
// only after MarkOwned succeeds, so an index the string cannot hold costs nothing. With 5000 coins
// and a price of 3000, 2000 remain.
void Upgrade::BuyClick(int index) {
  // The wallet as stored now: a copy from the last label refresh may be older than a reward paid since.
  totalCoins = engine::Prefs::GetInt(GameEnum::totalCoins);
  const std::string stored = StoredOwnership();
  const bool alreadyOwned =
      index >= 0 && index < static_cast<int>(stored.size()) && stored[static_cast<std::size_t>(index)] == '1';
  if (alreadyOwned) {
    CarUnlockCheck(index);
  } else if (totalCoins < vehicleCost) {
    // Pressed again while the notice shows, it stays its full half second from the last press.
    StopRoutine(notEnough_);
    notEnough_ = StartRoutine(NotEnoughCoin());
  } else if (MarkOwned(index)) {
    // The price is widened before the minus sign, since negating the lowest int would overflow.
    totalCoins = SaturatingAdd(totalCoins, -static_cast<long long>(vehicleCost));
    engine::Log::Info("totalcoins after purchase::{0}", totalCoins);
    engine::Prefs::SetInt(GameEnum::totalCoins, totalCoins);
    // Reads the total back from Prefs, so it has to follow the SetInt above.
    UpdateCoinText();
    CarUnlockCheck(index);
  }
  engine::Log::Info("vehicleString::{0}", StoredOwnership());
}

// Stopping this routine during the wait skips the hiding step, so BuyClick starts a new run
// straight after the stop.
engine::Routine Upgrade::NotEnoughCoin() {
  SetShown(notEnoughCoins, true);
  co_await engine::Wait(0.5f);
  SetShown(notEnoughCoins, false);
}

void Upgrade::delayAnim() { SetShown(notEnoughCoins, false); }

// Takes no coins and runs no ad itself; it only records the unlock and switches the buttons.
void Upgrade::FreeClick(int index) {
  if (MarkOwned(index)) CarUnlockCheck(index);
}

void Upgrade::UpdateCoinText() {
  totalCoins = engine::Prefs::GetInt(GameEnum::totalCoins);
  if (totalCoinsText) totalCoinsText->text = std::to_string(totalCoins);
  engine::Log::Info("totalcoins::{0}", totalCoins);
}

// ---------------------------------------------------------------- leaving

void Upgrade::ShareClick() {
  engine::Log::Info("Share");
  // Marked done on the press, whether or not a share page is there to open.
  engine::Prefs::SetString(GameEnum::isShareDone, "true");
  if (SharePage* share = SharePage::instance.get()) share->Open();
}

// Ownership is not tested here: the page relies on CarUnlockCheck hiding the select button for a
// locked bike.
void Upgrade::SelectClick() {
  engine::Log::Info("{0}", carIndex);
  PlayClick();
  Invoke("Open_ModeSelectionPage", 0.1f);
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
  engine::Analytics::LogEvent("Select_bike");
  engine::Log::Info("Select_character");
}

void Upgrade::SetBrowseEnabled(bool enabled) {
  for (auto* button : {nextBtn.get(), previousBtn.get()})
    if (button)
      if (auto* b = button->GetComponent<engine::Button>()) b->interactable = enabled;
}

// The bikes slide out in 0.2 seconds and start back 0.5 seconds after the call, so they rest at -5
// for about 0.3. Browsing is off until the way back begins.
void Upgrade::BikeTweenGo() {
  if (bikesParent) engine::Tween::MoveTo(*bikesParent, engine::Axes::X(-5), {.duration = 0.2f, .isLocal = true});
  SetBrowseEnabled(false);
  Invoke("BikeTweenComeBackNxt", 0.5f);
}

void Upgrade::BikeTweenComeBackNxt() {
  if (bikesParent) engine::Tween::MoveTo(*bikesParent, engine::Axes::X(0), {.duration = 0.2f, .isLocal = true});
  SetBrowseEnabled(true);
}

}  // namespace game
