/*
 * Turns the engine's per-frame Update into a tick of the banner SDK and then of the app-open SDK,
 * through one component that Ensure creates on demand.
 */
#include "platform/services/banners/MediationTicker.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/services/banners/AppOpenSdk.hpp"
#include "platform/services/banners/BannerSdk.hpp"

namespace engine {

void MediationTicker::Ensure() {
  // A call without an engine leaves _instance unset, so a later call can still make the ticker.
  if (_instance || !Engine::TryGet()) return;
  GameObject& host = Engine::Get().activeScene().CreateObject("MediationSdk");
  DontDestroyOnLoad(host);
  _instance = host.AddComponent<MediationTicker>();
}

void MediationTicker::Update() {
  BannerSdk::Tick();
  AppOpenSdk::Tick();
}

}  // namespace engine
