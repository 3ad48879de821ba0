/*
 * Counts living groups and answers what the enabled groups from an object up through its parents
 * allow. With none alive the answers are immediate; otherwise each walk stops at a group that
 * ignores its parents, after that group's own setting has counted.
 */
#include "platform/engine/ui/CanvasGroup.hpp"

#include "platform/engine/GameObject.hpp"

namespace engine {

CanvasGroup::CanvasGroup() { ++alive_; }

CanvasGroup::~CanvasGroup() { --alive_; }

float CanvasGroup::GroupAlpha(const GameObject& object) {
  float a = 1.0f;
  if (!AnyAlive()) return a;
  for (const GameObject* g = &object; g; g = g->parentObject()) {
    auto* group = g->GetComponent<CanvasGroup>();
    if (!group || !group->enabled()) continue;
    // Alpha 0.5 here and 0.5 on a parent give 0.25, or 0.5 if this group ignores parent groups.
    a *= group->alpha;
    if (group->ignoreParentGroups) break;
  }
  return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
  if (!AnyAlive()) return true;
  for (const GameObject* g = &object; g; g = g->parentObject()) {
    auto* group = g->GetComponent<CanvasGroup>();
    if (!group || !group->enabled()) continue;
    if (!group->interactable) return false;
    if (group->ignoreParentGroups) break;
  }
  return true;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject& object) {
  if (!AnyAlive()) return true;
  for (const GameObject* g = &object; g; g = g->parentObject()) {
    auto* group = g->GetComponent<CanvasGroup>();
    if (!group || !group->enabled()) continue;
    if (!group->blocksRaycasts) return false;
    if (group->ignoreParentGroups) break;
  }
  return true;
}

}  // namespace engine
