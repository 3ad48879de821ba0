#include "race/ObjectivePanel.hpp"

#include <exception>

#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/services/remoteconfig/RemoteConfig.hpp"

namespace game {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

double RealNow() {
  engine::Engine* engine = engine::Engine::TryGet();
  return engine ? engine->realtime() : engine::Time::realtimeSinceStartup;
}

}  // namespace

int ObjectivePanel::CharacterCount(const std::string& text) {
  int count = 0;
  for (char c : text)
    if (!IsContinuationByte(c)) ++count;
  return count;
}

std::string ObjectivePanel::FirstCharacters(const std::string& text, int count) {
  if (count <= 0) return {};
  std::size_t end = 0;
  int seen = 0;
  while (end < text.size()) {
    if (!IsContinuationByte(text[end])) {
      if (seen == count) break;
      ++seen;
    }
    ++end;
  }
  return text.substr(0, end);
}

void ObjectivePanel::Awake() { audioSource = gameObject()->GetComponent<engine::AudioSource>(); }

void ObjectivePanel::OnEnable() {
  engine::Time::timeScale = 0;
  charactersToShow = 0;
  subscription_ = localizedObjective.SubscribeStringChanged(
      *this, [this](const std::string& text) { OnLocalizedTextChanged(text); });
  try {
    bool showAd = engine::RemoteConfig::GetBool(adSwitch);
    if (adtext) adtext->SetActive(showAd);
  } catch (const std::exception& error) {
    engine::Log::Warning("{0}", error.what());
  }
}

void ObjectivePanel::OnDisable() {
  subscription_.Reset();
  // The routine stops with the object; its sound must not go on looping.
  StopTypingSound();
}

void ObjectivePanel::OnLocalizedTextChanged(const std::string& localizedValue) {
  textToWrite = localizedValue;
  charactersToShow = 0;
  int length = CharacterCount(textToWrite);
  timePerCharacter = length > 0 ? totalTimeToWrite / static_cast<float>(length) : 0.0f;
  // A new language replaces the text being typed rather than typing both at once.
  if (IsRunning(typing_)) StopRoutine(typing_);
  typing_ = StartRoutine(TypeText());
}

engine::Routine ObjectivePanel::TypeText() {
  int length = CharacterCount(textToWrite);
  // An empty text has nothing to type: its OK shows at once, in silence.
  if (length == 0) {
    if (displayText) displayText->text.clear();
    if (okBtn) okBtn->SetActive(true);
    co_return;
  }
  if (audioSource) {
    audioSource->loop = true;
    audioSource->Play();
  }
  // Each step waits until its own mark from the start, so frame rounding does not pile up over the text.
  const double start = RealNow();
  int step = 0;
  while (charactersToShow <= length) {
    if (displayText) displayText->text = FirstCharacters(textToWrite, charactersToShow);
    ++charactersToShow;
    ++step;
    double remaining = start + static_cast<double>(timePerCharacter) * step - RealNow();
    co_await engine::WaitRealtime(static_cast<float>(remaining > 0 ? remaining : 0));
  }
  StopTypingSound();
  if (okBtn) okBtn->SetActive(true);
}

void ObjectivePanel::StopTypingSound() {
  if (!audioSource) return;
  audioSource->loop = false;
  audioSource->Stop();
}

}  // namespace game
