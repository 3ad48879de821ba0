/*
 * Restores, changes and saves the player's avatar number and name in Prefs, and drives the tick
 * mark and the error strip. myImage and imgInt carry the current choice: Awake fills them from the
 * saved number, SelectAvatar from the tapped portrait, and SavePlayerDetails writes imgInt back.
 * OpenVsPage, and ContinueBtnClick once a portrait is chosen, must get past NameAccepted before
 * they save and close the page. A refused name goes through ErrorKey to ShowError, whose routine
 * hides the strip again.
 */
#include "profile/AvatarSelection.hpp"

#include "ads/AdsManager.hpp"
#include "menu/Menu.hpp"
#include "menu/PageHandler.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "platform/services/localization/Localization.hpp"
#include "platform/services/localization/LocalizeStringEvent.hpp"

namespace game {

namespace {

constexpr std::string_view kImageKey = "playerimage";
constexpr std::string_view kNameKey = "playername";
constexpr std::string_view kEnteredKey = "entername";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text, so it must not outlive it; text of blanks alone
// gives an empty view.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The code point starting at `at`, moving `at` past it; -1 for a malformed, overlong or surrogate sequence.
long NextCodePoint(std::string_view text, std::size_t& at) {
  // Needs `at` inside the text. Without the unsigned cast, bytes from 0x80 up would be negative
  // where char is signed and pass as ASCII.
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  long value = 0;
  long smallest = 0;
  // The lead byte's high bits tell how many continuation bytes follow, each adding six bits. For
  // C3 A9, value starts at 3 and becomes (3 << 6) | 0x29 = 0xE9, above 0x80, the smallest value
  // that needs two bytes.
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, value = lead & 0x07, smallest = 0x10000;
  } else {
    return -1;
  }
  for (int i = 0; i < extra; ++i) {
    if (at >= text.size()) return -1;
    const auto next = static_cast<unsigned char>(text[at]);
    if ((next & 0xC0) != 0x80) return -1;
    value = (value << 6) | (next & 0x3F);
    ++at;
  }
  // `smallest` refuses overlong forms: C0 80 decodes to 0, below 0x80. The upper bound is needed
  // because four bytes can hold values up to 0x1FFFFF.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
  return value;
}

bool IsControl(long codePoint) { return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F); }

}  // namespace

NameCheck AvatarSelection::CheckName(std::string_view typed) {
  const std::string_view name = Trimmed(typed);
  if (name.empty()) return {NameProblem::empty, {}};
  std::size_t characters = 0;
  // NextCodePoint moves `at` and the loop header counts, so the limit is in code points: 16
  // two-byte letters fill 32 bytes and still pass.
  for (std::size_t at = 0; at < name.size(); ++characters) {
    const long codePoint = NextCodePoint(name, at);
    if (codePoint < 0 || IsControl(codePoint)) return {NameProblem::unprintable, {}};
  }
  if (characters > kMaxNameLength) return {NameProblem::tooLong, {}};
  return {NameProblem::none, std::string(name)};
}

std::string_view AvatarSelection::ErrorKey(NameProblem problem) {
  switch (problem) {
    case NameProblem::none:
      return {};
    case NameProblem::empty:
      return "profile_name_empty";
    case NameProblem::unprintable:
      return "profile_name_unprintable";
    case NameProblem::tooLong:
      return "profile_name_too_long";
  }
  return {};
}

void AvatarSelection::Awake() {
  instance = this;
  // 0 stands for no avatar chosen, since avatar numbers start at 1.
  if (!engine::Prefs::HasKey(kImageKey)) engine::Prefs::SetInt(kImageKey, 0);
  const int saved = engine::Prefs::GetInt(kImageKey);
  if (saved != 0) {
    // With five portraits, a saved 3 picks element 2, while 6 falls outside and leaves myImage and
    // imgInt untouched.
    engine::Image* image = saved >= 1 && saved <= static_cast<int>(allSprites.size())
                               ? allSprites[static_cast<std::size_t>(saved - 1)].get()
                               : nullptr;
    if (image) {
      myImage = image;
      // A later save writes imgInt back: the restored avatar must survive it.
      imgInt = saved;
      if (tickMark) PutTickOn(*image);
    } else {
      engine::Log::Warning("Saved avatar {0} is not on the page ({1} avatars); none is chosen", saved,
                           allSprites.size());
    }
  }
  if (errorTxt) errorLocalizer_ = errorTxt->gameObject()->GetComponent<engine::LocalizeStringEvent>();
}

void AvatarSelection::Start() {
  if (adtext)
    adtext->SetActive(true);
  else
    engine::Log::Warning("AvatarSelection: adtext is missing");
}

// The portrait comes from the event system's current selection and the number from the caller, so
// both must mean the same avatar. The number is saved as given; its range is tested when Awake
// reads it back.
void AvatarSelection::SelectAvatar(int number) {
  engine::EventSystem* events = engine::EventSystem::current();
  engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  if (!selected) {
    engine::Log::Warning("SelectAvatar({0}): the event system or the selected object is missing", number);
    return;
  }
  engine::Image* image = selected->GetComponent<engine::Image>();
  if (!image) {
    engine::Log::Warning("SelectAvatar({0}): the selected object {1} has no image", number, selected->name);
    return;
  }
  myImage = image;
  if (!tickMark) {
    engine::Log::Warning("tickMark is NULL!");
    return;
  }
  PutTickOn(*image);
  engine::Prefs::SetInt(kImageKey, number);
  imgInt = number;
}

// Callers test tickMark first, as it is dereferenced here. One tick object serves all portraits by
// changing its parent.
void AvatarSelection::PutTickOn(engine::Image& image) {
  engine::Transform& tick = tickMark->transform();
  tick.SetPosition(image.gameObject()->transform().position());
  tick.SetParent(&image.gameObject()->transform(), true);
  tickMark->SetActive(true);
}

void AvatarSelection::ContinueBtnClick() {
  engine::Log::Info("text__{0}", TypedName());
  // Without a chosen portrait, avatar 1 is saved and the name is neither checked nor stored.
  if (!myImage) {
    engine::Prefs::SetInt(kImageKey, 1);
    engine::Prefs::SetInt(kEnteredKey, 1);
  } else {
    if (!NameAccepted()) return;
    engine::Prefs::SetInt(kEnteredKey, 1);
    SavePlayerDetails();
  }
  CloseThroughMenu();
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowSmallBanner();
  engine::Analytics::LogEvent("avatar_continue");
  engine::Log::Info("avatar_continue");
}

void AvatarSelection::OpenVsPage() {
  if (!NameAccepted()) return;
  engine::Prefs::SetInt(kEnteredKey, 1);
  if (PageHandler* pages = PageHandler::_instance.get()) pages->Open_ModeSelectionPage();
  SavePlayerDetails();
  // The page lies over every menu page: left up, it would cover the race-size page.
  CloseThroughMenu();
}

void AvatarSelection::SavePlayerDetails() {
  engine::Prefs::SetInt(kImageKey, imgInt);
  if (engine::Prefs::HasKey(kNameKey)) return;
  const NameCheck check = CheckName(TypedName());
  if (check.problem == NameProblem::none)
    engine::Prefs::SetString(kNameKey, check.name);
  else
    engine::Log::Warning("The name is not saved: {0}", ErrorKey(check.problem));
}

void AvatarSelection::CloseThroughMenu() {
  Menu* menu = Menu::_instance.get();
  if (!menu) {
    engine::Log::Warning("AvatarSelection: no menu to close the page through");
    return;
  }
  if (menu->avatarSelectionPage) menu->avatarSelectionPage->SetActive(false);
  menu->GetProfile();
}

bool AvatarSelection::NameAccepted() {
  if (engine::Prefs::HasKey(kNameKey)) return true;  // the saved name stays whatever was typed
  const NameCheck check = CheckName(TypedName());
  if (check.problem == NameProblem::none) return true;
  engine::Log::Warning("Name refused: {0}", ErrorKey(check.problem));
  ShowError(ErrorKey(check.problem));
  return false;
}

// A missing text field reads as empty text, which CheckName refuses as NameProblem::empty.
std::string AvatarSelection::TypedName() const { return playerName ? playerName->text : std::string(); }

void AvatarSelection::ShowError(std::string_view key) {
  if (!errorStrip) {
    engine::Log::Warning("AvatarSelection: errorStrip is missing for {0}", key);
    return;
  }
  if (errorLocalizer_)
    errorLocalizer_->SetEntry(std::string(key));
  else if (errorTxt)
    errorTxt->text = engine::Localization::GetString("UI", key);
  errorStrip->SetActive(true);
  // Left running, the earlier routine would hide the new message too soon: with errors at 0 and 3
  // seconds the strip would go at 5 instead of 8.
  if (IsRunning(errorRoutine_)) StopRoutine(errorRoutine_);
  errorRoutine_ = StartRoutine(ErrorRoutine());
}

engine::Routine AvatarSelection::ErrorRoutine() {
  co_await engine::Wait(kErrorSeconds);
  if (errorStrip) errorStrip->SetActive(false);
}

}  // namespace game
