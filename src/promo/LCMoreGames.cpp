/*
 * Shows promoted games in rotation, one per opening. Pictures are copied from the policy into the
 * panel's entries by CreateMGList, called from outside or by Open if that hasn't happened yet.
 * Open then hides the entries and ShowNext lights one, saving its index in the preferences so the
 * next opening continues from there.
 */
#include "promo/LCMoreGames.hpp"

#include "ads/AdManager.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/ui/Image.hpp"

namespace game {

LCMoreGames::LCMoreGames() {
  RegisterInvokable("Open", [this] { Open(); });
  RegisterInvokable("Close", [this] { Close(); });
}

void LCMoreGames::Awake() {
  // The instance is published before the object hides itself, so callers can still reach the
  // inactive panel.
  instance = this;
  IsCreatedMGList = false;
  gameObject()->SetActive(false);
}

void LCMoreGames::CreateMGList(int count) {
  IsCreatedMGList = true;
  MgListCount = count;
  const AdManager* policy = AdManager::_instance.get();
  if (!policy) return;
  // Stops at the shorter list: with 5 pictures and 3 entries, the last 2 pictures go unused.
  for (std::size_t i = 0; i < policy->MgImgList.size() && i < MGList.size(); ++i) {
    engine::GameObject* entry = MGList[i].get();
    auto* image = entry ? entry->GetComponent<engine::Image>() : nullptr;
    if (image) image->sprite = policy->MgImgList[i];
  }
}

void LCMoreGames::Open() {
  const AdManager* policy = AdManager::_instance.get();
  if (!policy || policy->MgImgList.empty()) return;
  // A panel made after the icons arrived (a later scene) was never told: it takes them now.
  if (!IsCreatedMGList) CreateMGList(static_cast<int>(policy->MgImgList.size()));
  gameObject()->SetActive(true);
  // Clears the entry left lit by the previous opening before the next one is lit.
  for (const auto& entry : MGList)
    if (engine::GameObject* e = entry.get()) e->SetActive(false);
  ShowNext();
}

void LCMoreGames::ShowNext() {
  if (MGList.empty()) return;
  // With nothing saved, -1 + 1 starts at entry 0. With 3 pictures and 3 entries, a saved 2 gives
  // 3, which is out of range and wraps to 0.
  int next = engine::Prefs::GetInt("LastShownMGIndex", -1) + 1;
  // A saved index from a longer list (or a bad value) starts the round again.
  if (next < 0 || next >= MgListCount || next >= static_cast<int>(MGList.size())) next = 0;
  if (engine::GameObject* entry = MGList[static_cast<std::size_t>(next)].get()) entry->SetActive(true);
  engine::Prefs::SetInt("LastShownMGIndex", next);
}

void LCMoreGames::Close() { gameObject()->SetActive(false); }

void LCMoreGames::MGBtnClick(int index) {
  const AdManager* policy = AdManager::_instance.get();
  // The index is checked against the links, whose number may differ from that of the pictures.
  if (!policy || index < 0 || index >= static_cast<int>(policy->MgLinkToList.size())) {
    engine::Log::Warning("LCMoreGames: no link for entry {}", index);
    return;
  }
  engine::Application::OpenURL(policy->MgLinkToList[static_cast<std::size_t>(index)]);
}

}  // namespace game
