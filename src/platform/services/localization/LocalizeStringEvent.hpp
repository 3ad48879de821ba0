#pragma once
// Keeps a text in the selected language: while enabled, it hands the current translation of
// `stringReference` to `onUpdateString` (a text widget's setter, say) at once and after every change of
// locale, so the widget needs to know nothing of the localisation service.
#include <functional>
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/services/localization/LocalizedString.hpp"

namespace engine {

class LocalizeStringEvent : public Component {
 public:
  LocalizeStringEvent() = default;
  LocalizeStringEvent(LocalizedString reference, std::function<void(const std::string&)> setter)
      : stringReference(std::move(reference)), onUpdateString(std::move(setter)) {}

  // Assigning a new reference while enabled delivers its text at once.
  LocalizedString stringReference;
  std::function<void(const std::string&)> onUpdateString;

  void SetTable(std::string table) { stringReference.SetReference(std::move(table), stringReference.key()); }
  void SetEntry(std::string key) { stringReference.SetReference(stringReference.table(), std::move(key)); }
  // Delivers the current text again (after the setter was replaced, say).
  void RefreshString();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Deliver(const std::string& text);
  LocalizedString::Subscription subscription_;
};

}  // namespace engine
