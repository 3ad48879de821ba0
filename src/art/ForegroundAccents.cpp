/*
 * Builds one strip of accents for the theme and repeats it along the bottom of the view. The first
 * Draw calls Build, which scatters three groups over one period in mesh_; later draws reuse that
 * mesh. Draw then shifts the strip by the view's position to get the parallax and draws as many
 * copies as the view needs.
 */
#include "art/ForegroundAccents.hpp"

#include <cmath>

#include "art/ArtColor.hpp"
#include "art/ArtMath.hpp"
#include "art/ThemePalette.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

void Brush(ShapeMesh& m, float x, float h, std::uint32_t seed, Color c) {
  // A tuft of dry grass blades around a low rock.
  for (int i = 0; i < 9; ++i) {
    // The nine blades fan out from 60 to 120 degrees, with the middle one (i = 4) upright.
    const float a = (60.0f + 60.0f * static_cast<float>(i) / 8.0f) * engine::kDeg2Rad;
    const float len = h * (0.6f + 0.4f * Hash01(i, seed));
    const Vector2 tip{x + std::cos(a) * len, std::sin(a) * len};
    const Vector2 blade[] = {{x - 0.06f, 0.0f}, {x + 0.06f, 0.0f}, tip};
    m.AddConvex(blade, c);
  }
  m.AddEllipse({x + h * 0.35f, 0.05f}, {h * 0.45f, h * 0.28f}, Darken(c, 0.15f));
}

void BigLeaf(ShapeMesh& m, float x, float h, float lean, Color c) {
  std::vector<Vector2> leaf;
  const int n = 10;
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k <= n; ++k) {
      // The outline climbs the left side and comes back down the right one, so its 22 points go
      // round the leaf without crossing.
      const int i = side == 0 ? k : n - k;
      const float s = static_cast<float>(i) / n;
      const Vector2 spine{x + lean * h * s * s, h * s};
      // The extra 0.01 keeps the two sides apart at the foot and the tip, where the sine is zero.
      const float w = h * 0.2f * std::sin(s * engine::kPi) + 0.01f;
      leaf.push_back(spine + Vector2{side == 0 ? -w : w, 0});
    }
  m.AddPolygon(leaf, c);
}

void SnowyPineTop(ShapeMesh& m, float x, float h, Color needles) {
  for (int tier = 0; tier < 3; ++tier) {
    // Each tier starts below the tip of the one before (0.28 h against 0.5 h), so the tiers
    // overlap into one tree whose top is at 1.06 h.
    const float base = h * 0.28f * static_cast<float>(tier), apex = base + h * 0.5f;
    const float half = h * (0.42f - 0.1f * static_cast<float>(tier));
    const Vector2 tri[] = {{x - half, base}, {x + half, base}, {x, apex}};
    m.AddConvex(tri, needles);
    const Vector2 snow[] = {{x - half * 0.35f, apex - h * 0.17f}, {x + half * 0.35f, apex - h * 0.15f}, {x, apex}};
    m.AddConvex(snow, Color::Hex(0xE8F0FA));
  }
}

}  // namespace

ForegroundAccents::ForegroundAccents(LevelTheme theme, std::uint32_t seed) : theme_(theme), seed_(seed) {}

// Uses period for the spacing, so a period set after the first Draw changes how often the strip
// repeats but not where its accents stand.
void ForegroundAccents::Build() {
  built_ = true;
  const ThemePalette& pal = ThemePalette::For(theme_);
  const int count = 3;
  for (int i = 0; i < count; ++i) {
    // Each accent has its own third of the period and starts within the first 0.7 of it for a hash
    // from 0 to 1: with a period of 72, the second lies between 24 and 40.8.
    const float x = period * (static_cast<float>(i) + 0.7f * Hash01(i, seed_)) / count;
    const float h = 1.1f + 0.8f * Hash01(i + 10, seed_);
    switch (theme_) {
      case LevelTheme::desert: Brush(mesh_, x, h, seed_ + static_cast<std::uint32_t>(i), pal.accentColor); break;
      case LevelTheme::jungle:
        BigLeaf(mesh_, x, h * 1.3f, 0.5f, pal.accentColor);
        BigLeaf(mesh_, x + 0.3f, h, -0.6f, Lighten(pal.accentColor, 0.08f));
        BigLeaf(mesh_, x + 0.6f, h * 0.8f, 0.9f, pal.accentColor);
        break;
      case LevelTheme::snow: SnowyPineTop(mesh_, x, h * 1.4f, pal.accentColor); break;
    }
  }
}

void ForegroundAccents::Draw(engine::RenderContext& context) {
  if (!built_) Build();
  context.PushSpaceRoot();
  const engine::Rect view = context.visibleBounds();
  const float cx = view.x + 0.5f * view.width;
  // When the view moves by 1, this moves by 1 - parallax, or -0.4 at 1.4, so the strip slides 1.4
  // backwards across the view.
  const float offset = cx * (1.0f - parallax);
  // Tied to the view's lower edge and a little under it, so the feet stay out of sight at whatever
  // height the camera is.
  const float foot = view.y - 0.35f;
  // The range of copies that can touch the view; the margin of 3 is for shapes that lean out of
  // their strip. For a view from 0 to 20 the offset is -4, and both ends give copy 0.
  const int k0 = static_cast<int>(std::floor((view.x - offset - 3.0f) / period));
  const int k1 = static_cast<int>(std::floor((view.x + view.width - offset + 3.0f) / period));
  for (int k = k0; k <= k1; ++k) {
    context.PushTransform({1, 0, 0, 1, offset + static_cast<float>(k) * period, foot});
    mesh_.Draw(context);
    context.PopTransform();
  }
  // Closes PushSpaceRoot; the copies have closed their own transforms.
  context.PopTransform();
}

}  // namespace game
