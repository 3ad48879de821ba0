/*
 * Looks an object up by name and searches its components in order for one that can be pressed or
 * can show text.
 */
#include "platform/engine/ui/Ui.hpp"

#include "platform/engine/Automatable.hpp"
#include "platform/engine/GameObject.hpp"

namespace engine {

bool Ui::PressByName(const std::string& name) {
  GameObject* obj = GameObject::Find(name);
  if (!obj) return false;
  // A press that returns false does not end the search; the next enabled Pressable gets its turn.
  for (auto& c : obj->components())
    if (auto* p = dynamic_cast<Pressable*>(c.get()); p && c->isActiveAndEnabled())
      if (p->Press()) return true;
  return false;
}

std::optional<std::string> Ui::DisplayedText(const std::string& name) {
  GameObject* obj = GameObject::Find(name);
  if (!obj) obj = GameObject::FindIncludingInactive(name);
  if (!obj) return std::nullopt;
  for (auto& c : obj->components())
    if (auto* t = dynamic_cast<TextDisplay*>(c.get())) return t->DisplayedText();
  return std::nullopt;
}

}  // namespace engine
