#pragma once
// Confetti over an interface: each time its object is shown, a burst of paper bits flies up from the bottom
// edge of its box, tumbles and falls out. Runs on real time, so a paused game still celebrates.
#include <cstdint>
#include <vector>

#include "platform/engine/ui/Graphic.hpp"

namespace game {

class ConfettiBurst : public engine::Graphic {
 public:
  int pieces = 120;
  float seconds = 3.2f;  // until the last bit has fallen out
  std::vector<engine::Color> palette{engine::Color::Hex(0xFF8C1A), engine::Color::Hex(0x2D9CDB),
                                     engine::Color::Hex(0x35C46A), engine::Color::Hex(0xE04848),
                                     engine::Color::Hex(0xFFC83D), engine::Color::white()};

  ConfettiBurst() { raycastTarget = false; }

  void OnEnable() override;
  void Update() override;
  void DrawGraphic(engine::RenderContext& context, engine::Rect rect) override;

  bool Bursting() const { return age_ < seconds; }

 private:
  struct Bit {
    engine::Vector2 position;  // fractions of the box, from its bottom-left corner
    engine::Vector2 velocity;  // boxes per second
    float angle, spin, size;
    engine::Color color;
  };
  float Next();  // 0..1

  std::vector<Bit> bits_;
  float age_ = 1e9f;
  std::uint32_t state_ = 0x9E3779B9u;
};

}  // namespace game
