/*
 * Assembles a scene's advertisement objects: the interval timer, then a canvas whose root object
 * carries the service. The service is filled with its unit identifiers from two settings sources
 * and with pointers to four overlays. The overlays differ only in wording, icon and accent, so one
 * helper builds them all. A separate function adds the object that deals with the adaptive banner.
 */
#include "scenes/AdsService.hpp"

#include "ads/AdsManager.hpp"
#include "ads/HideAdaptiveBanner.hpp"
#include "ads/TimerClass.hpp"
#include "art/ui/Spin.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/services/ads/AdNetwork.hpp"
#include "platform/services/banners/MediationSettings.hpp"
#include "scenes/kit/UiKit.hpp"

namespace game {
namespace {

using namespace kit;

// Over every page and the race, under the ads themselves.
constexpr int kOverlayOrder = 900;

// Hides the finished overlay and returns it, so whoever keeps the pointer has to activate it when
// a break begins. The name only labels the object; the service reaches it through the pointer.
engine::GameObject& BreakOverlay(engine::GameObject& canvas, const char* name, const char* title, const char* body,
                                 IconKind icon, engine::Color accent) {
  engine::GameObject& overlay = Modal(canvas, name);
  engine::GameObject& card =
      Panel(overlay, "Card", Place::Centre({860, 560}), PanelStyle{.title = title, .header = accent});
  // The spinner and the icon below share one centre. At 150 and 70 units across, they leave a
  // 40-unit ring around the icon, so moving one means moving the other.
  IconBox(card, "Spinner", IconKind::Spinner, Place::Centre({150, 150}, {0, 40}), accent)
      .gameObject()
      ->AddComponent<Spin>();
  IconBox(card, "Icon", icon, Place::Centre({70, 70}, {0, 40}));
  Body(card, "Caption", body, Place::Centre({740, 110}, {0, -150}), 42);
  overlay.SetActive(false);
  return overlay;
}

}  // namespace

void BuildAdsService(engine::Scene& scene) {
  // The forced ad's interval, which the remote configuration may change.
  scene.CreateObject("TimerClass").AddComponent<TimerClass>();

  engine::Canvas& canvas = MakeCanvas(scene, "AdsManager", kOverlayOrder);
  engine::GameObject& root = *canvas.gameObject();
  auto* ads = root.AddComponent<AdsManager>();

  // Interstitial and rewarded units come from the ad network's settings, while the app-open and
  // banner units further down come from the mediation settings.
  const engine::AdSettings& units = engine::AdNetwork::Get().settings();
  ads->SDKKey_ID = units.sdkKey;
  ads->Interstitial_ID = units.interstitialUnit;
  ads->ForceInterstitial_ID = units.forceInterstitialUnit;
  ads->ResumeInterstitial_ID = units.resumeInterstitialUnit;
  ads->Rewarded_ID = units.rewardedUnit;
  ads->ResumeRewarded_ID = units.resumeRewardedUnit;
  const engine::MediationSettings& banners = engine::MediationSettings::Current();
  ads->AppOpenAd_ID = banners.appOpenUnit;
  ads->AdeptiveBanner_ID = banners.adaptiveBannerUnit;
  ads->SmallBanner_ID = banners.smallBannerUnit;
  ads->BigBanner_ID = banners.bigBannerUnit;

  ads->AdBreak =
      &BreakOverlay(root, "AdBreak", "AD BREAK", "A short ad starts in a moment.", IconKind::Video, palette::kBlue);
  ads->RewardAdBreak =
      &BreakOverlay(root, "RewardAdBreak", "REWARD VIDEO", "Your reward video starts in a moment. Watch it to the end!",
                    IconKind::Video, palette::kOrange);
  ads->AdBreakAppopn = &BreakOverlay(root, "AdBreakAppopn", "WELCOME BACK", "A short ad starts in a moment.",
                                     IconKind::Video, palette::kGreen);
  ads->loadingWithBigBanner =
      &BreakOverlay(root, "loadingWithBigBanner", "LOADING", "Getting things ready...", IconKind::Coin, palette::kGold);
}

void KeepAdaptiveBannerOff(engine::Scene& scene) {
  scene.CreateObject("HideAdaptiveBanner").AddComponent<HideAdaptiveBanner>();
}

}  // namespace game
