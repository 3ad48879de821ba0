#pragma once
// Shows the saved country's flag on a surface in the world (a pennant, a sign): each time its object becomes
// active it looks up "SelectedCountry" in its list and puts that country's flag material on the surface.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/render/Sprite.hpp"
#include "platform/engine/render/SpriteRenderer.hpp"

namespace game {

// What a flag surface is painted with: the flag's picture and the tint it is drawn in.
struct FlagMaterial {
  engine::Sprite mainTexture;
  engine::Color color = engine::Color::white();
  explicit operator bool() const { return static_cast<bool>(mainTexture); }
};

class CountryFlagDisplay : public engine::Behaviour {
 public:
  struct CountryMaterial {
    std::string countryName;
    FlagMaterial flagMaterial;
  };

  std::vector<CountryMaterial> countryMaterials;
  engine::Ref<engine::SpriteRenderer> targetRenderer;

  void OnEnable() override;
  void UpdateFlag();
};

}  // namespace game
