/*
 * Simulates a consent service from its settings and a small JSON file. Update must succeed first:
 * it reads the stored answer, settles the geography and notes whether a form is available, all in
 * one state shared by the static calls. Load then makes a form, Show opens its screen, and the
 * screen calls Closed, which records the answer. Results go out through the main-thread queue, so
 * a completion sees the state as it stands when the queue runs it.
 */
#include "platform/services/consent/ConsentSdk.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Application.hpp"
#include "platform/engine/FileWrite.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/services/consent/ConsentFormScreen.hpp"

namespace engine {
namespace {

struct State {
  bool updated = false;  // an update has completed without an error
  bool formAvailable = false;
  ConsentGeography geography = ConsentGeography::NotEEA;
  // Empty means the file has not been read; ConsentChoice::None means it was read and gave no
  // usable answer.
  std::optional<ConsentChoice> stored;  // read from the file at the first update of the run
  bool showing = false;
};

State& S() {
  static State state;
  return state;
}

void Post(ConsentCompletion completion, std::optional<ConsentError> error) {
  // Calling an empty std::function would throw, so one is not queued.
  if (!completion) return;
  MainThreadQueue::Main().Post([completion = std::move(completion), error = std::move(error)] { completion(error); });
}

// The words for the two answers are the ones ReadStoredChoice looks for; change them in both
// places.
const char* ChoiceName(ConsentChoice choice) {
  switch (choice) {
    case ConsentChoice::Accepted:
      return "accepted";
    case ConsentChoice::Declined:
      return "declined";
    case ConsentChoice::None:
      break;
  }
  return "none";
}

ConsentChoice ReadStoredChoice() {
  std::ifstream in(ConsentInformation::StoreFile(), std::ios::binary);
  if (!in) return ConsentChoice::None;
  std::stringstream text;
  text << in.rdbuf();
  auto root = nlohmann::json::parse(text.str(), nullptr, false);
  // Text that is not a JSON object gets the end iterator, so it reaches the warning below just as
  // a missing or unknown choice does.
  auto choice = root.is_object() ? root.find("choice") : root.end();
  if (choice != root.end() && choice->is_string()) {
    if (*choice == "accepted") return ConsentChoice::Accepted;
    if (*choice == "declined") return ConsentChoice::Declined;
  }
  Log::Warning("Consent: {} is damaged; the user will be asked again", ConsentInformation::StoreFile());
  return ConsentChoice::None;
}

// With a debug geography of EEA and settings that say NotEEA, a listed device gets EEA and an
// unlisted one NotEEA.
ConsentGeography Effective(const ConsentRequestParameters& parameters, const ConsentSettings& settings) {
  if (!parameters.debugSettings || parameters.debugSettings->debugGeography == ConsentGeography::Disabled)
    return settings.geography;
  const auto& ids = parameters.debugSettings->testDeviceIds;
  if (std::find(ids.begin(), ids.end(), settings.deviceId) == ids.end()) {
    Log::Info("Consent: the debug geography is ignored: this device ({}) is not a listed test device",
              settings.deviceId);
    return settings.geography;
  }
  return parameters.debugSettings->debugGeography;
}

}  // namespace

std::string ConsentInformation::StoreFile() {
  return (std::filesystem::path(Application::persistentDataPath()) / "consent.json").string();
}

void ConsentInformation::Update(const ConsentRequestParameters& parameters, ConsentCompletion completion) {
  const ConsentSettings& settings = ConsentSettings::Current();
  if (settings.failUpdate) {
    Post(std::move(completion), ConsentError{kUpdateFailed, "the consent information could not be updated"});
    return;
  }
  State& s = S();
  // Read once per run: later updates keep the answer in memory, including one that could not be
  // written to the file.
  if (!s.stored) s.stored = ReadStoredChoice();
  s.geography = Effective(parameters, settings);
  s.formAvailable = settings.formAvailable;
  s.updated = true;
  Post(std::move(completion), std::nullopt);
}

bool ConsentInformation::IsConsentFormAvailable() { return S().updated && S().formAvailable; }

ConsentStatus ConsentInformation::Status() {
  const State& s = S();
  if (!s.updated) return ConsentStatus::Unknown;
  // An answer outranks the geography: a user who has accepted stays Obtained even where the
  // geography is NotEEA.
  if (Choice() != ConsentChoice::None) return ConsentStatus::Obtained;
  return s.geography == ConsentGeography::EEA ? ConsentStatus::Required : ConsentStatus::NotRequired;
}

ConsentChoice ConsentInformation::Choice() { return S().stored.value_or(ConsentChoice::None); }

void ConsentInformation::Record(ConsentChoice choice) {
  // Memory comes first, so the answer counts for this run even if the write fails. An error in
  // creating the folder is ignored because the write that follows reports its own.
  S().stored = choice;
  const nlohmann::json root = {{"choice", ChoiceName(choice)}};
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(StoreFile()).parent_path(), ignored);
  if (auto problem = WriteWholeFile(StoreFile(), root.dump() + "\n"))
    Log::Warning("Consent: the answer could not be stored in {} ({}); it holds for this run only", StoreFile(),
                 *problem);
}

void ConsentInformation::ForgetRun() { S() = State{}; }

void ConsentInformation::Reset() {
  ForgetRun();
  std::error_code ignored;
  std::filesystem::remove(StoreFile(), ignored);
}

void ConsentForm::Load(ConsentFormLoaded completion) {
  if (!completion) return;
  // The checks use the state at the time of the call; the completion gets either a form or an
  // error, not both.
  const State& s = S();
  std::optional<ConsentError> error;
  if (!s.updated)
    error = ConsentError{ConsentInformation::kNotUpdated, "the consent information has not been updated yet"};
  else if (!s.formAvailable)
    error = ConsentError{ConsentInformation::kNoForm, "no consent form is available"};
  else if (ConsentSettings::Current().failLoad)
    error = ConsentError{ConsentInformation::kLoadFailed, "the consent form could not be loaded"};
  std::shared_ptr<ConsentForm> form;
  // The constructor is public because make_shared calls it from outside the class; the private
  // Token marks it as the class's own.
  if (!error) form = std::make_shared<ConsentForm>(Token{});
  MainThreadQueue::Main().Post([completion = std::move(completion), form, error] { completion(form, error); });
}

// Opening the screen is the last check because it has an effect: an earlier refusal leaves nothing
// on screen. A form that failed to open keeps shown_ false, so it can be tried again.
// shared_from_this relies on the shared ownership that Load set up.
void ConsentForm::Show(ConsentCompletion onClosed) {
  State& s = S();
  std::optional<ConsentError> error;
  if (shown_)
    error = ConsentError{ConsentInformation::kAlreadyShown, "this consent form has been shown already"};
  else if (s.showing)
    error = ConsentError{ConsentInformation::kAlreadyShowing, "another consent form is showing"};
  else if (ConsentSettings::Current().failShow)
    error = ConsentError{ConsentInformation::kShowFailed, "the consent form could not be shown"};
  else if (!ConsentFormScreen::Open(shared_from_this()))
    error = ConsentError{ConsentInformation::kNoScreen, "there is no screen to show the consent form on"};
  if (error) {
    Post(std::move(onClosed), error);
    return;
  }
  shown_ = true;
  open_ = true;
  s.showing = true;
  onClosed_ = std::move(onClosed);
  Log::Info("Consent: the consent form is showing");
}

void ConsentForm::Closed(std::optional<ConsentChoice> choice) {
  // Reports once per showing. The showing flag and the answer are settled before the completion is
  // queued, so the completion sees the new status and may show another form.
  if (!open_) return;
  open_ = false;
  S().showing = false;
  if (choice) {
    ConsentInformation::Record(*choice);
    Log::Info("Consent: the user {} on the consent form", ChoiceName(*choice));
    Post(std::move(onClosed_), std::nullopt);
  } else {
    Post(std::move(onClosed_), ConsentError{ConsentInformation::kDismissed, "the consent form went without an answer"});
  }
}

}  // namespace engine
