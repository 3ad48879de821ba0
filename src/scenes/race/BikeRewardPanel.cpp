/*
 * Builds the hidden modal that offers a bike in return for watching a video. The card is filled
 * back to front: gradient stage, stars, bike picture, then the offer text and two buttons. The
 * manager is handed the picture and the panel root, while both buttons reach it through Call,
 * which does nothing once the manager is gone.
 */
#include "art/ui/Spin.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Image.hpp"
#include "race/GameManager.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

engine::GameObject& BuildBikeRewardPanel(engine::GameObject& root, GameManager& manager) {
  engine::GameObject& reward = Modal(root, "bikeRewardPanel");
  engine::GameObject& card =
      Panel(reward, "Card", Place::Centre({960, 820}),
            PanelStyle{.title = "FREE BIKE!", .titleKey = "free_bike_title", .header = palette::kOrange});

  // A lit stage behind the offered bike, with a couple of stars for sparkle.
  engine::Image& glow = ImageBox(card, "Glow", Place::Centre({580, 300}, {0, 100}), engine::Color::Hex(0x3A5D99));
  glow.shape = engine::ImageShape::Ellipse;
  glow.useGradient = true;
  glow.gradientBottom = engine::Color::Hex(0x1C2D52);
  glow.borderWidth = 4;
  glow.borderColor = engine::Color{1.0f, 0.78f, 0.24f, 0.6f};
  IconBox(card, "StarLeft", IconKind::Star, Place::Centre({64, 64}, {-300, 190}), palette::kGold);
  IconBox(card, "StarRight", IconKind::Star, Place::Centre({48, 48}, {310, 40}), palette::kGold);

  // The finish line puts the picture of the bike on offer here; a silhouette stands in until then.
  engine::Image& bike = IconBox(card, "rewardBike", IconKind::Bike, Place::Centre({410, 260}, {0, 108}));
  // The manager gets the Image itself rather than its object, so the picture can be replaced
  // without searching the card by name.
  manager.rewardBike = &bike;

  Localize(Body(card, "Offer", "Watch a video to unlock this bike for free!", Place::Centre({800, 130}, {0, -120}), 42),
           "bike_offer_unlock");
  // The two buttons are 380 wide and centred at -205 and 205, so they span -395 to -15 and 15 to
  // 395, leaving a gap of 30.
  Localize(Button(card, "WatchAdBike", "WATCH", ButtonStyle::Primary, Place::Centre({380, 140}, {-205, -290}),
                  kRaceClick, Call(manager, &GameManager::WatchAdBike), IconKind::Video),
           "watch");
  Localize(Button(card, "CloseRewardPanel", "NO THANKS", ButtonStyle::Secondary, Place::Centre({380, 140}, {205, -290}),
                  kRaceClick, Call(manager, &GameManager::CloseRewardPanel)),
           "no_thanks");
  manager.bikeRewardPanel = &reward;
  reward.SetActive(false);
  return reward;
}

}  // namespace game
