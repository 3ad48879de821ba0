/*
 * Runs consent as a chain of SDK callbacks: update the consent information, load a form if one is
 * available, show it if consent is required, then load again once it closes. Each step starts only
 * from the success path of the one before, and the script keeps the latest loaded form.
 */
#include "ads/GDPRScript.hpp"

#include "platform/engine/Log.hpp"
#include "platform/services/consent/ConsentSdk.hpp"

namespace game {

namespace {

// A completion that outlives the script (its scene unloaded meanwhile) does nothing.
template <typename F>
auto WhileAlive(GDPRScript* script, F step) {
  // The Ref is looked up when the callback fires, so a step never runs on a script that is already
  // gone.
  return [self = engine::Ref<GDPRScript>(script), step](auto&&... args) {
    if (GDPRScript* s = self.get()) step(*s, std::forward<decltype(args)>(args)...);
  };
}

void LogError(const engine::ConsentError& error) { engine::Log::Error("{}: {}", error.code, error.message); }

}  // namespace

void GDPRScript::Start() {
  engine::ConsentDebugSettings debug;
  debug.debugGeography = engine::ConsentGeography::EEA;
  debug.testDeviceIds = {engine::ConsentSettings::Current().testDeviceId};
  engine::ConsentRequestParameters request;
  request.debugSettings = debug;
  engine::ConsentInformation::Update(request,
                                     WhileAlive(this, [](GDPRScript& self, std::optional<engine::ConsentError> error) {
                                       if (error) {
                                         LogError(*error);
                                         return;
                                       }
                                       if (engine::ConsentInformation::IsConsentFormAvailable()) self.LoadForm();
                                     }));
}

void GDPRScript::LoadForm() {
  engine::ConsentForm::Load(WhileAlive(
      this, [](GDPRScript& self, std::shared_ptr<engine::ConsentForm> form, std::optional<engine::ConsentError> error) {
        if (error) {
          LogError(*error);
          return;
        }
        self._consentForm = std::move(form);
        // This ends the load and show cycle: once the status is no longer Required, the form is
        // kept but not shown.
        if (engine::ConsentInformation::Status() != engine::ConsentStatus::Required || !self._consentForm) return;
        self._consentForm->Show(WhileAlive(&self, [](GDPRScript& again, std::optional<engine::ConsentError> closed) {
          if (closed) {
            LogError(*closed);
            return;
          }
          // Loading again rechecks the status, so a form closed with consent still required comes
          // back.
          again.LoadForm();
        }));
      }));
}

}  // namespace game
