/*
 * Edits a line of UTF-8 text one whole code point at a time. Update passes the frame's input to
 * ProcessTyped, while SetText and SetTextWithoutNotify run a whole string through Filtered; both
 * routes ask Accepts about each character, given the text kept before it. Changes go to text_
 * first, then Refresh copies them to the widgets, and only then do listeners run. Focus starts in
 * ActivateInputField and ends in DeactivateInputField, apart from destruction.
 */
#include "platform/engine/ui/InputField.hpp"

#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "platform/engine/ui/Graphic.hpp"
#include "platform/engine/ui/Text.hpp"

namespace engine {
namespace {

// Length in bytes of the UTF-8 sequence that starts with `lead` (1 for stray continuation bytes).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Continuation bytes have the form 10xxxxxx, so counting the other bytes counts the characters.
std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Steps back over continuation bytes to the lead byte: for "aé", bytes 61 C3 A9, it cuts at C3 and
// leaves "a".
void EraseLastCodePoint(std::string& s) {
  if (s.empty()) return;
  std::size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
}

bool IsAsciiDigit(const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }
bool IsAsciiLetter(const std::string& c) {
  return c.size() == 1 && ((c[0] >= 'a' && c[0] <= 'z') || (c[0] >= 'A' && c[0] <= 'Z'));
}

}  // namespace

InputField::~InputField() {
  // Stops the platform input without raising onEndEdit.
  if (focused_) Input::StopTextInput();
}

bool InputField::Accepts(const std::string& c, const std::string& before) const {
  if (c.empty()) return false;
  if (c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x20) return false;  // control characters
  if (c == "\x7f") return false;
  switch (contentType) {
    case InputContentType::Standard:
    case InputContentType::Password:
      return true;
    case InputContentType::IntegerNumber:
      return IsAsciiDigit(c) || (c == "-" && before.empty());
    case InputContentType::DecimalNumber:
      return IsAsciiDigit(c) || (c == "-" && before.empty()) || (c == "." && before.find('.') == std::string::npos);
    case InputContentType::Alphanumeric:
      return IsAsciiDigit(c) || IsAsciiLetter(c);
    case InputContentType::Name:
      // Letters of every script, spaces between words, apostrophes and hyphens inside names.
      if (c.size() > 1 || IsAsciiLetter(c)) return true;
      if (c == " ") return !before.empty() && before.back() != ' ';
      return (c == "'" || c == "-") && !before.empty();
  }
  return false;
}

std::string InputField::Filtered(const std::string& value) const {
  std::string out;
  for (std::size_t i = 0; i < value.size();) {
    // A sequence cut off at the end of the string is limited to the bytes that remain.
    std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(value[i])), value.size() - i);
    std::string c = value.substr(i, n);
    i += n;
    if (characterLimit > 0 && CodePoints(out) >= static_cast<std::size_t>(characterLimit)) break;
    // Judged against what was kept, not the raw input: for integers "a-5" becomes "-5", as the
    // dropped letter leaves the minus first, and "12-3" becomes "123".
    if (Accepts(c, out)) out += c;
  }
  return out;
}

void InputField::SetText(std::string value) {
  std::string filtered = Filtered(value);
  if (filtered == text_) return;
  text_ = std::move(filtered);
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string value) {
  text_ = Filtered(value);
  Refresh();
}

void InputField::ActivateInputField() {
  if (focused_) return;
  focused_ = true;
  blinkStart_ = Time::unscaledTime;
  // Update ends the edit when the event system has a different object selected, so focusing must
  // also select this one.
  SelectSelf();
  Input::StartTextInput();
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the callbacks, so a nested call returns at once and an onEndEdit listener may
  // focus the field again.
  focused_ = false;
  Input::StopTextInput();
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::ProcessTyped(const std::string& typed) {
  // Focus is tested for each character because an onValueChanged listener may end the edit midway.
  for (std::size_t i = 0; i < typed.size() && focused_;) {
    std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
    std::string c = typed.substr(i, n);
    i += n;
    if (c == "\b") {
      if (text_.empty()) continue;
      EraseLastCodePoint(text_);
    } else if (c == "\n" || c == "\r") {
      DeactivateInputField();
      // Whatever follows the line break is dropped: "ab\ncd" adds only "ab".
      return;
    } else {
      if (characterLimit > 0 && CodePoints(text_) >= static_cast<std::size_t>(characterLimit)) continue;
      if (!Accepts(c, text_)) continue;
      text_ += c;
    }
    // Restarts the blink so the caret is visible straight after a keystroke.
    blinkStart_ = Time::unscaledTime;
    Refresh();
    onValueChanged.Invoke(text_);
  }
}

bool InputField::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  ActivateInputField();
  return true;
}

void InputField::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) ActivateInputField();
}

void InputField::Start() { Refresh(); }

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  EventSystem* es = EventSystem::current();
  // Checked before reading input, so keys typed after the selection moved away do not reach this
  // text.
  if (!IsInteractable() || (es && es->currentSelectedGameObject() != gameObject())) {
    DeactivateInputField();
    return;
  }
  if (!Input::inputString().empty()) ProcessTyped(Input::inputString());
  if (focused_ && Input::GetKeyDown(KeyCode::Escape)) DeactivateInputField();
}

// Runs each frame because the caret's blink depends on the time.
void InputField::LateUpdate() { Refresh(); }

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Refresh() {
  if (Text* t = textComponent.get()) {
    t->text = contentType == InputContentType::Password ? std::string(CodePoints(text_), '*') : text_;
    // A byte index into the shown text: "é" gives 2 normally but 1 as a password, where it is one
    // asterisk.
    t->caretIndex = focused_ ? static_cast<int>(t->text.size()) : -1;
    float period = caretBlinkRate > 0 ? 1.0f / caretBlinkRate : 0;
    // Visible for the first half of each period: at 0.85 blinks per second, about 0.59 of 1.18
    // seconds. A rate of zero or less keeps the caret steady.
    t->caretVisible = focused_ && (period <= 0 || std::fmod(Time::unscaledTime - blinkStart_, period) < period * 0.5f);
    t->caretColor = caretColor;
  }
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

}  // namespace engine
