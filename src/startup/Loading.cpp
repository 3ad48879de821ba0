/*
 * Chooses in Start between the privacy panel and the loading picture, based on a saved flag. Both
 * the saved flag and the acceptance button lead to ShowLoadingPicture, which starts the delayed
 * menu load.
 */
#include "startup/Loading.hpp"

#include "ads/AdsManager.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/SceneManager.hpp"

namespace game {

Loading::Loading() {
  RegisterInvokable("privacyOk", [this] { privacyOk(); });
}

void Loading::Awake() { instance = this; }

void Loading::Start() {
  if (engine::Prefs::GetInt("privacyPanel", 0) != 0) {
    ShowLoadingPicture();
    // Set only when acceptance came from an earlier run; accepting now goes through privacyOk,
    // which leaves it alone.
    engine::Prefs::SetInt("WelcomeBack", 1);
  } else {
    if (engine::GameObject* panel = privacyPanel.get()) panel->SetActive(true);
    if (engine::GameObject* picture = Loadingscene.get()) picture->SetActive(false);
  }
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowAdIfReady();
}

void Loading::privacyOk() {
  // Saved before the wait begins, so quitting during the delay does not bring the panel back.
  engine::Prefs::SetInt("privacyPanel", 1);
  ShowLoadingPicture();
}

void Loading::ShowLoadingPicture() {
  if (engine::GameObject* panel = privacyPanel.get()) panel->SetActive(false);
  if (engine::GameObject* picture = Loadingscene.get()) picture->SetActive(true);
  // One menu load per start, however often the button is pressed.
  if (IsRunning(sceneLoad_)) return;
  sceneLoad_ = StartRoutine(delayloadscene());
}

engine::Routine Loading::delayloadscene() {
  co_await engine::Wait(kMenuDelaySeconds);
  engine::Log::Info("Loading: opening \"{}\"", kMenuScene);
  engine::SceneManager::LoadSceneAsync(kMenuScene);
}

}  // namespace game
