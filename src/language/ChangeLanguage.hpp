#pragma once
// A language picker on a drop-down whose option n is available locale n. Each time it shows it reads the
// saved choice into the drop-down (without acting on it) and then listens; a pick switches the language and
// remembers it, to be written to disk with the other preferences.
#include <optional>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Dropdown.hpp"

namespace game {

class ChangeLanguage : public engine::Behaviour {
 public:
  engine::Ref<engine::Dropdown> languageDropdown;

  void OnEnable() override;
  void OnDisable() override;
  void OnLanguageSelected(int index);

 private:
  engine::Routine Connect();
  void Disconnect();
  // Showing the picker again replaces the old connection instead of adding a second one.
  std::optional<engine::UiEvent<int>::ListenerId> listener_;
};

}  // namespace game
