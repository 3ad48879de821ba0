/*
 * Starts the banner and app-open SDK the first time it is asked and hands each caller its
 * completion through the main-thread queue; Reset clears every part, so the next Initialize starts
 * over.
 */
#include "platform/services/banners/MediationSdk.hpp"

#include "platform/engine/Log.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/services/banners/AppOpenSdk.hpp"
#include "platform/services/banners/AppStateNotifier.hpp"
#include "platform/services/banners/BannerSdk.hpp"
#include "platform/services/banners/MediationSettings.hpp"
#include "platform/services/banners/MediationTicker.hpp"

namespace engine {
namespace {

bool initialized = false;

}  // namespace

void MediationSdk::Initialize(std::function<void()> done) {
  if (!initialized) {
    // Called for its effect only: the settings are read here, and a damaged file logged, rather
    // than at the first load.
    MediationSettings::Current();
    MediationTicker::Ensure();
    initialized = true;
    Log::Info("Banner SDK initialised");
  }
  MainThreadQueue::Main().Post(std::move(done));
}

bool MediationSdk::IsInitialized() { return initialized; }

void MediationSdk::Reset() {
  BannerSdk::Reset();
  AppOpenSdk::Reset();
  AppStateNotifier::Reset();
  MediationSettings::Reset();
  initialized = false;
}

}  // namespace engine
