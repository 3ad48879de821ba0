/*
 * Builds the hidden offer to ride the snow level in return for a rewarded video. BuildSnowPanel
 * lays a titled card over a modal, decorates it, and gives it two buttons wired to GameManager
 * methods. The watch button first asks the ad network whether a video is ready and otherwise shows
 * a notice on the card. The finished panel is stored in the manager and left inactive for other
 * code to show.
 */
#include "art/ui/Spin.hpp"
#include "art/ui/TimedNotice.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/ads/AdNetwork.hpp"
#include "race/GameManager.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

namespace {

bool RewardedAdReady() {
  // Asked at each press rather than once at build time, since a video can become ready while the
  // panel is open.
  engine::AdNetwork& network = engine::AdNetwork::Get();
  return network.IsReady(network.settings().rewardedUnit);
}

}  // namespace

engine::GameObject& BuildSnowPanel(engine::GameObject& root, GameManager& manager) {
  engine::GameObject& snow = Modal(root, "snowPanel");
  engine::GameObject& card =
      Panel(snow, "Card", Place::Centre({900, 800}),
            PanelStyle{.title = "SNOW LEVEL", .titleKey = "snow_level", .header = palette::kIce});

  engine::Image& glow =
      ImageBox(card, "Glow", Place::Centre({230, 230}, {0, 120}), engine::Color{0.62f, 0.85f, 1.0f, 0.22f});
  glow.shape = engine::ImageShape::Ellipse;
  glow.borderWidth = 4;
  glow.borderColor = engine::Color{0.8f, 0.93f, 1.0f, 0.45f};
  // The spin sits on the icon alone, so the glow behind it stays still; at 18 degrees a second one
  // turn takes 20 s.
  IconBox(*glow.gameObject(), "Snowflake", IconKind::Snowflake, Place::Centre({170, 170}), engine::Color::Hex(0xEAF6FF))
      .gameObject()
      ->AddComponent<Spin>()
      ->degreesPerSecond = 18;

  Localize(Body(card, "Offer", "Watch a short video to ride the snow level!", Place::Centre({780, 120}, {0, -70}), 44),
           "snow_offer_ride");

  // Without a video ready the press would just wait: the player is told on the panel and can still decline.
  engine::Text& noVideo = Localize(
      Body(card, "NoVideo", "No video available right now", Place::Centre({780, 64}, {0, -160}), 38), "no_video");
  noVideo.color = palette::kGold;
  auto* notice = noVideo.gameObject()->AddComponent<TimedNotice>();
  noVideo.gameObject()->SetActive(false);
  // The press handler outlives this function, so it holds the notice through a Ref and tests it
  // for null before use.
  engine::Button& watch = Button(
      card, "RewardedAdForSnowLevel", "WATCH", ButtonStyle::Primary, Place::Centre({370, 140}, {-200, -270}),
      kRaceClick,
      [watch = Call(manager, &GameManager::RewardedAdForSnowLevel), notice = engine::Ref<TimedNotice>(notice)] {
        if (RewardedAdReady())
          watch();
        else if (TimedNotice* n = notice.get())
          n->Show();
      },
      IconKind::Video);
  Localize(watch, "watch");
  // Both buttons are 370 wide with centres at -200 and 200, which leaves a gap of 30 between them.
  Localize(Button(card, "AfterSnowLevelCheck", "NO THANKS", ButtonStyle::Secondary,
                  Place::Centre({370, 140}, {200, -270}), kRaceClick, Call(manager, &GameManager::AfterSnowLevelCheck)),
           "no_thanks");
  manager.snowPanel = &snow;
  snow.SetActive(false);
  return snow;
}

}  // namespace game
