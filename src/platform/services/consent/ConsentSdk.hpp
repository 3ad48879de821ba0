#pragma once
// The simulated consent SDK: asks whether this user must be shown a privacy consent form, loads one and
// shows it. Every completion runs later on the main thread (through the main-thread queue), never inside the
// call that asked for it. The user's answer is remembered in "consent.json" of the data folder, so a user
// who has answered is not asked again. Debug settings force a geography, but only on a device that the
// request names as a test device. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/consent/ConsentSettings.hpp"

namespace engine {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
// What the user chose on the form; None until a form has been answered.
enum class ConsentChoice { None, Accepted, Declined };

struct ConsentError {
  int code = 0;
  std::string message;
};
using ConsentCompletion = std::function<void(std::optional<ConsentError> error)>;

struct ConsentDebugSettings {
  ConsentGeography debugGeography = ConsentGeography::Disabled;
  std::vector<std::string> testDeviceIds;
};

struct ConsentRequestParameters {
  std::optional<ConsentDebugSettings> debugSettings;
};

class ConsentForm;
using ConsentFormLoaded = std::function<void(std::shared_ptr<ConsentForm> form, std::optional<ConsentError> error)>;

class ConsentInformation {
 public:
  enum ErrorCode {
    kUpdateFailed = 1,
    kNotUpdated = 2,
    kNoForm = 3,
    kLoadFailed = 4,
    kShowFailed = 5,
    kAlreadyShown = 6,
    kAlreadyShowing = 7,
    kNoScreen = 8,
    kDismissed = 9
  };

  static void Update(const ConsentRequestParameters& parameters, ConsentCompletion completion);
  // Both are known only after an update has completed without an error.
  static bool IsConsentFormAvailable();
  static ConsentStatus Status();
  static ConsentChoice Choice();
  // Forgets the stored answer and everything learnt since the start (the file is removed).
  static void Reset();
  // Forgets the state of this run only; the stored answer is read again at the next update (tests).
  static void ForgetRun();

  // The remembered answer's file in the data folder.
  static std::string StoreFile();

 private:
  friend class ConsentForm;
  static void Record(ConsentChoice choice);
};

class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
 public:
  // Needs a completed update that found a form available.
  static void Load(ConsentFormLoaded completion);
  // Shows the form over everything; the completion runs once the user has answered and the form is gone.
  // A form shows once: show a newly loaded one the next time.
  void Show(ConsentCompletion onClosed);
  bool shown() const { return shown_; }

  // Called by the form's screen: the user's answer, or nothing when the screen went without one.
  void Closed(std::optional<ConsentChoice> choice);

 private:
  struct Token {};

 public:
  explicit ConsentForm(Token) {}

 private:
  bool shown_ = false;
  bool open_ = false;
  ConsentCompletion onClosed_;
};

}  // namespace engine
