#pragma once
// The level-1 objective: while open it freezes the race and types the objective out letter by letter in
// the selected language, with a looping typing sound, then shows its OK button. A change of language while
// it is open types the new text from the start.
#include <string>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/audio/AudioSource.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/localization/LocalizedString.hpp"

namespace game {

class ObjectivePanel : public engine::Behaviour {
 public:
  static constexpr const char* adSwitch = "Obj_Ok_ad_dirt_qv";

  engine::LocalizedString localizedObjective{"UI", "objective_level1"};
  engine::Ref<engine::Text> displayText;
  float totalTimeToWrite = 5;
  float timePerCharacter = 0;
  int charactersToShow = 0;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Button> okBtnObjectivePanel;  // kept for the layout; the code shows okBtn
  engine::Ref<engine::GameObject> okBtn;
  engine::Ref<engine::GameObject> adtext;
  std::string textToWrite;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnLocalizedTextChanged(const std::string& localizedValue);

  // Characters (not bytes) of a UTF-8 text, and its first `count` characters.
  static int CharacterCount(const std::string& text);
  static std::string FirstCharacters(const std::string& text, int count);

 private:
  engine::Routine TypeText();
  void StopTypingSound();

  engine::LocalizedString::Subscription subscription_;
  engine::RoutineHandle typing_;
};

}  // namespace game
