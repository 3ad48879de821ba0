#pragma once
// Placed on pages that show the big banner: shows it while the page is shown, at the page's position.
#include "platform/engine/Behaviour.hpp"
#include "platform/services/banners/BannerSdk.hpp"

namespace game {

class BigBannerSpot : public engine::Behaviour {
 public:
  enum class adsize { banner, smartbanner, bigbanner };

  static inline engine::Ref<BigBannerSpot> instance;
  engine::BannerPosition adPosition = engine::BannerPosition::Center;
  adsize bannerstyle = adsize::bigbanner;
  engine::BannerSize size = engine::BannerSize::MediumRectangle;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
