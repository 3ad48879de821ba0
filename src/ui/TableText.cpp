/*
 * A label's text is written directly, and a LocalizeStringEvent on the same object rewrites it on
 * later updates. ShowTableText sets up that pair, ShowFixedText disarms it, and both find the
 * event through FollowerOf. TableString makes the text for the first write and for the updates, so
 * both fall back to English alike.
 */
#include "ui/TableText.hpp"

#include <utility>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/localization/Localization.hpp"

namespace game {

namespace {

constexpr const char* kTable = "UI";

engine::LocalizeStringEvent* FollowerOf(engine::Text& text, engine::Ref<engine::LocalizeStringEvent>& follower) {
  engine::GameObject& object = *text.gameObject();
  engine::LocalizeStringEvent* event = follower.get();
  // The cached event counts only if it sits on this label's object; a handle last used for another
  // label is looked up afresh.
  if (event && event->gameObject() == &object) return event;
  event = object.GetComponent<engine::LocalizeStringEvent>();
  if (!event) event = object.AddComponent<engine::LocalizeStringEvent>();
  follower = event;
  return event;
}

}  // namespace

std::string TableString(const std::string& key, const std::string& english, const std::vector<std::string>& arguments) {
  if (engine::Localization::IsInitialized() && engine::Localization::HasString(kTable, key))
    return engine::Localization::GetStringWithArguments(kTable, key, arguments);
  // Without an entry, "Lap {0}" with the argument "3" gives "Lap 3".
  return arguments.empty() ? english : engine::Localization::FormatArguments(english, arguments);
}

void ShowTableText(engine::Text* text, engine::Ref<engine::LocalizeStringEvent>& follower, const std::string& key,
                   std::string english, std::vector<std::string> arguments) {
  if (!text) return;
  engine::LocalizeStringEvent* event = FollowerOf(*text, follower);
  engine::LocalizedString& reference = event->stringReference;
  // The English text is not compared, so changing it alone does not refresh the label.
  if (reference.table() == kTable && reference.key() == key && reference.arguments() == arguments) return;
  text->text = TableString(key, english, arguments);
  // The string passed in is ignored in favour of a fresh TableString call, which keeps the English
  // fallback. The arguments are copied here because they are moved away just below.
  event->onUpdateString = [shown = engine::Ref<engine::Text>(text), key, english = std::move(english),
                           arguments](const std::string&) {
    if (shown) shown->text = TableString(key, english, arguments);
  };
  reference.SetArguments(std::move(arguments));
  reference.SetReference(kTable, key);
}

void ShowFixedText(engine::Text* text, engine::Ref<engine::LocalizeStringEvent>& follower, std::string value) {
  if (!text) return;
  engine::LocalizeStringEvent* event = FollowerOf(*text, follower);
  // Dropped first, so that nothing can write the label while the reference is being emptied.
  event->onUpdateString = nullptr;
  // With the table name gone, a later ShowTableText for the same entry no longer returns early.
  event->stringReference.SetReference({}, {});
  event->stringReference.SetArguments({});
  text->text = std::move(value);
}

}  // namespace game
