#pragma once
// The start-up scene's manager. It sets the game's frame-rate policy (30 frames a second on devices with
// less than 4 GB of memory, else 60; no vsync). On the very first run the player goes through the country
// panel and the language panel, whose confirmation moves on; on every later run the panels stay hidden, and
// after 6 s the saved language is applied and the game goes on to "AdsInitialization" by itself.
#include <string_view>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

class LanguageSelectionManager : public engine::Behaviour {
 public:
  static constexpr int kLowMemoryMb = 4096;  // below this the game aims at kLowMemoryFrameRate
  static constexpr int kLowMemoryFrameRate = 30;
  static constexpr int kFrameRate = 60;
  static constexpr float kLaterRunSeconds = 6.0f;
  static constexpr std::string_view kReportSection = "language";

  engine::Ref<engine::GameObject> languageSelection;
  engine::Ref<engine::GameObject> countrySelection;  // may be missing: the language panel then comes first
  engine::Ref<engine::GameObject> selectionPanel;

  LanguageSelectionManager();

  void Start() override;

  void OpenLanguageSelection();
  void OpenCountrySelection();
  void CloseBothPanel();
  void ConfirmSettings();

  // The frame rate the policy picks for `systemMemoryMb` of memory.
  static int FrameRateFor(int systemMemoryMb);
  static void ApplyFrameRatePolicy();

 private:
  engine::Routine FirstRun();
  engine::Routine LaterRun();
};

}  // namespace game
