#pragma once
// A one-line text box. A click (or a press by name) focuses it: the platform's text input starts (the
// on-screen keyboard on a phone), typed characters are appended, Backspace removes the last character,
// Return or Escape ends the edit, and so does selecting anything else. characterLimit counts characters
// (UTF-8 code points), 0 = no limit. The text shows in textComponent, placeholder while it is empty; a
// blinking caret follows the text while focused. SetText notifies onValueChanged when the text changes;
// onEndEdit runs with the text when an edit ends.
#include <string>

#include "platform/engine/Automatable.hpp"
#include "platform/engine/ui/Selectable.hpp"
#include "platform/engine/ui/UiEvent.hpp"

namespace engine {

class Graphic;
class Text;

enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, Password };

class InputField : public Selectable, public Pressable, public TextDisplay {
 public:
  ~InputField() override;

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;
  InputContentType contentType = InputContentType::Standard;
  float caretBlinkRate = 0.85f;  // blinks per second
  Color caretColor = Color::white();
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  // Applies typed text as if it came from the keyboard: '\b' removes a character, '\n' ends the edit.
  void ProcessTyped(const std::string& typed);

  bool Press() override;
  void OnPointerClick(const PointerEventData& event) override;
  std::string DisplayedText() const override { return text_; }

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // Whether typing `character` after `before` is allowed by the content type.
  bool Accepts(const std::string& character, const std::string& before) const;
  // Limits and filters a whole text as typing would.
  std::string Filtered(const std::string& value) const;
  void Refresh();
  std::string text_;
  bool focused_ = false;
  float blinkStart_ = 0;
};

}  // namespace engine
