#pragma once
// The country picker: a grid of country buttons, the highlighted one glowing, and a Select button that saves
// the highlighted country and hands over to the language panel. The saved index brings the highlight back on
// the next visit; the saved name is what the flag displays look up.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

struct CountryItem {
  engine::Ref<engine::GameObject> countryObject;  // the country's button
  engine::Ref<engine::GameObject> glowChild;      // its third child, found when the panel is created
  std::string countryName;                        // saved as "SelectedCountry"; the flag lists' key
};

class CountrySelectionPanel : public engine::Behaviour {
 public:
  static constexpr std::string_view PrefKey = "SelectedCountryIndex";
  static constexpr std::string_view NameKey = "SelectedCountry";

  std::vector<CountryItem> countries;
  int activeIndex = -1;
  engine::Ref<engine::GameObject> CountryPanel;
  engine::Ref<engine::GameObject> LanguagePanel;
  // Runs after a confirmed choice was saved, so a flag already on screen can show it.
  std::function<void()> onConfirmed;

  void Awake() override;
  void Start() override;

  void OnCountryClicked(int index);
  void SetActive(int index);
  void OnSelectClicked();
  void ApplyGlow(int index);

  // The confirmed country's name for a flag display; none, with a warning naming the display's `flag`, while
  // no country is saved.
  static std::optional<std::string> SavedCountry(std::string_view flag);
};

// The first entry of a flag list named exactly `country` (the names are case-sensitive), or null.
template <typename Entry>
const Entry* FirstFlagOf(const std::vector<Entry>& list, const std::string& country) {
  for (const Entry& entry : list)
    if (entry.countryName == country) return &entry;
  return nullptr;
}

}  // namespace game
