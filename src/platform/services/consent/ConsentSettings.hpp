#pragma once
// Settings of the simulated consent SDK, read from the "consent" object of assets/settings.json on first use:
// where the device is (in the European Economic Area or not), the identifier of this device and the one
// test device that debug settings name, whether a form is on offer, and switches that make each step fail.
#include <string>
#include <string_view>

namespace engine {

enum class ConsentGeography { Disabled, EEA, NotEEA };

struct ConsentSettings {
  ConsentGeography geography = ConsentGeography::NotEEA;  // the device's own region
  std::string deviceId = "dirtline-desktop";
  std::string testDeviceId;  // the identifier a debug request names as its test device
  bool formAvailable = true;
  bool failUpdate = false;
  bool failLoad = false;
  bool failShow = false;

  // A damaged text or a missing "consent" object gives the defaults and a warning; a wrong value keeps the
  // default of that value and names it.
  static ConsentSettings Parse(std::string_view json);
  // The settings in use, read from the assets the first time.
  static ConsentSettings& Current();
  static void Use(ConsentSettings settings);
  // Forgets the settings in use; the next Current() reads the file again.
  static void Reset();
};

}  // namespace engine
