#pragma once
// Shows the saved country's flag in the picture renderer of its own object (a world sprite, or an interface
// image such as the one on the menu's profile card): each time the object becomes active it looks up
// "SelectedCountry" in its list.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/render/Sprite.hpp"
#include "platform/engine/render/SpriteRenderer.hpp"
#include "platform/engine/ui/Image.hpp"

namespace game {

class CountryFlagSpriteDisplay : public engine::Behaviour {
 public:
  struct CountrySprite {
    std::string countryName;
    engine::Sprite flagSprite;
  };

  std::vector<CountrySprite> countrySprites;
  engine::Ref<engine::SpriteRenderer> targetSpriteRenderer;  // taken from this object
  engine::Ref<engine::Image> targetImage;                    // the same, on an interface object

  void OnEnable() override;
  void UpdateFlagSprite();
};

}  // namespace game
