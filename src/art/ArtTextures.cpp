/*
 * Paints the ground, edge, plank and stone pictures in code and hands them out as shared textures.
 * Each public getter passes a key and a painter to Cached, which returns the live texture while
 * somebody holds it and otherwise paints a new one. The painters lay a base first and details over
 * it, so the order of their steps shows in the result. Their scatter comes from fixed seeds, which
 * lets a texture be repainted later with the same content.
 */
#include "art/ArtTextures.hpp"

#include <cmath>
#include <map>
#include <string>

#include "art/ArtColor.hpp"
#include "art/ArtMath.hpp"
#include "art/LazyArt.hpp"
#include "art/ThemePalette.hpp"
#include "platform/engine/render/Pixmap.hpp"

namespace game {

using engine::Color;
using engine::Pixmap;
using engine::TextureHandle;
using engine::Vector2;

namespace {

// The key alone decides a hit; painter and theme are not compared, so every painter and theme pair
// that gives a different picture needs its own key.
TextureHandle Cached(const std::string& key, Pixmap (*make)(LevelTheme), LevelTheme theme) {
  static std::map<std::string, std::weak_ptr<const engine::Texture>> cache;
  if (auto it = cache.find(key); it != cache.end())
    if (auto held = it->second.lock()) return held;
  TextureHandle t = make(theme).ToTexture(engine::FilterMode::Bilinear, key);
  // The closure keeps just a function pointer and the theme, both by value, so it stays valid for
  // as long as the texture does and holds no pixels.
  if (t) t->SetRepaint(LazyArt::Repaint([make, theme] { return make(theme); }));
  // Stored as a weak pointer, so the cache never keeps a texture alive. An expired or null entry
  // fails the lock above and is replaced on the next call.
  cache[key] = t;
  return t;
}

// A disc drawn again across the edges it touches, so the picture still tiles.
void WrapCircle(Pixmap& p, float x, float y, float r, Color c, bool wrapY = true) {
  const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  // For a 256 pixel width, a disc at x 250 with radius 10 also gets a copy at x -6, which fills
  // the columns up to 4 on the left side.
  for (float dx : {-w, 0.0f, w})
    for (float dy : {-h, 0.0f, h}) {
      // The edge picture repeats only along x; wrapping its lip bumps in y would put them into the
      // shadow at the bottom.
      if (!wrapY && dy != 0) continue;
      if (x + dx + r < 0 || x + dx - r > w || y + dy + r < 0 || y + dy - r > h) continue;
      p.FillCircle(x + dx, y + dy, r, c);
    }
}

// Draws the stroke three times, one picture width apart, so what runs out on the right comes back
// in on the left.
void WrapLine(Pixmap& p, Vector2 a, Vector2 b, float width, Color c) {
  const float w = static_cast<float>(p.width());
  for (float dx : {-w, 0.0f, w}) p.Line(a + Vector2{dx, 0}, b + Vector2{dx, 0}, width, c);
}

Pixmap MakeNoise(LevelTheme theme) {
  const int n = 256;
  Pixmap p(n, n, Color::white());
  // The theme shifts the seed, so themes that share the same scatter formulas still get different
  // layouts.
  const std::uint32_t seed = 11u + static_cast<std::uint32_t>(theme) * 101u;
  switch (theme) {
    case LevelTheme::desert: {
      p.Noise(Color{0.80f, 0.76f, 0.72f, 0.75f}, Color{1, 1, 1, 0}, 4, seed, 4);
      // Strata: soft wavy bands, whole periods across the width so they tile.
      for (int band = 0; band < 5; ++band) {
        const float y0 = 20.0f + 50.0f * static_cast<float>(band);
        for (int x = 0; x < n; ++x) {
          const float y = y0 + 6.0f * std::sin(2.0f * engine::kPi * static_cast<float>(x) / n * 2 + band);
          // Seven rows per band, strongest in the middle: opacity falls from 0.35 at k = 0 to 0.11
          // at k = 3 or -3.
          for (int k = -3; k <= 3; ++k)
            p.BlendPixel(x, (static_cast<int>(y) + k + n) % n, Color{0.86f, 0.80f, 0.74f, 0.35f - 0.08f * std::abs(k)});
        }
      }
      for (int i = 0; i < 40; ++i) {
        // The offsets 500 and 900 keep the hash inputs for x, y and radius apart; with a shared
        // input the three values would move together.
        const float x = Hash01(i, seed) * n, y = Hash01(i + 500, seed) * n, r = 1.5f + 4.0f * Hash01(i + 900, seed);
        WrapCircle(p, x, y, r, Color{0.74f, 0.68f, 0.62f, 0.85f});
        // The highlight's centre is about 0.42 r away and its radius is 0.45 r, so it stays inside
        // the pebble.
        WrapCircle(p, x - r * 0.3f, y - r * 0.3f, r * 0.45f, Color{1, 1, 1, 0.5f});
      }
      break;
    }
    case LevelTheme::jungle: {
      p.Noise(Color{0.70f, 0.68f, 0.66f, 0.8f}, Color{1, 1, 1, 0}, 5, seed, 4);
      // Stones and a few roots.
      for (int i = 0; i < 55; ++i) {
        const float x = Hash01(i, seed) * n, y = Hash01(i + 500, seed) * n, r = 2.0f + 6.0f * Hash01(i + 900, seed);
        WrapCircle(p, x, y, r, Color{0.62f, 0.60f, 0.58f, 0.9f});
        WrapCircle(p, x - r * 0.3f, y - r * 0.35f, r * 0.5f, Color{0.95f, 0.95f, 0.95f, 0.45f});
      }
      for (int i = 0; i < 6; ++i) {
        Vector2 a{Hash01(i + 40, seed) * n, Hash01(i + 80, seed) * n};
        for (int s = 0; s < 5; ++s) {
          // A root moves 14 to 24 pixels right per segment and at most 9 up or down, so it wanders
          // but never doubles back.
          Vector2 b = a + Vector2{14.0f + 10.0f * Hash01(i * 7 + s, seed), (Hash01(i * 9 + s, seed) - 0.5f) * 18.0f};
          WrapLine(p, a, b, 2.0f, Color{0.55f, 0.5f, 0.46f, 0.6f});
          a = b;
        }
      }
      break;
    }
    case LevelTheme::snow: {
      p.Noise(Color{0.84f, 0.88f, 0.95f, 0.65f}, Color{1, 1, 1, 0}, 4, seed, 4);
      // Ice crystals and blue cracks.
      for (int i = 0; i < 30; ++i) {
        const float x = Hash01(i, seed) * n, y = Hash01(i + 500, seed) * n, r = 1.5f + 3.5f * Hash01(i + 900, seed);
        WrapCircle(p, x, y, r, Color{0.80f, 0.86f, 0.96f, 0.7f});
      }
      for (int i = 0; i < 4; ++i) {
        Vector2 a{Hash01(i + 40, seed) * n, Hash01(i + 80, seed) * n};
        for (int s = 0; s < 3; ++s) {
          // Cracks swap the axes of the jungle roots: 8 to 18 pixels along y per segment, at most
          // 15 sideways.
          Vector2 b = a + Vector2{(Hash01(i * 7 + s, seed) - 0.5f) * 30.0f, 8.0f + 10.0f * Hash01(i * 9 + s, seed)};
          WrapLine(p, a, b, 1.2f, Color{0.82f, 0.88f, 0.97f, 0.45f});
          a = b;
        }
      }
      break;
    }
  }
  return p;
}

Pixmap MakeEdge(LevelTheme theme) {
  const ThemePalette& pal = ThemePalette::For(theme);
  const int w = 256, h = 64;
  // With h = 64 the lip takes 8 rows, so the surface line lies at row 8.
  const int lip = static_cast<int>(std::lround(h * ArtTextures::kEdgeLip));             // rows above the line
  // Converts 0.34 metres of surface to rows: 64 * 0.34 / 0.56 is 38.9, rounded to 39. The band
  // nominally covers rows 8 to 46 and the shadow gets the remaining 17.
  const int band = static_cast<int>(std::lround(h * 0.34f / ArtTextures::kEdgeWidth));  // surface rows
  Pixmap p(w, h, Color::clear());
  const std::uint32_t seed = 77u + static_cast<std::uint32_t>(theme) * 31u;
  // Shadow cast on the body below the band.
  for (int y = lip + band; y < h; ++y) {
    // t runs from 0 just below the band to 16/17 in the last row, and the squared falloff makes
    // the shadow almost vanish there instead of ending in a visible line.
    const float t = static_cast<float>(y - lip - band) / static_cast<float>(h - lip - band);
    p.FillRect(0, y, w, 1, Darken(pal.trackShade, 0.15f).WithAlpha(0.55f * (1.0f - t) * (1.0f - t)));
  }
  // The band, its lower edge wavy so it does not read as a ruled line.
  for (int x = 0; x < w; ++x) {
    // 5 and 13 are whole cycles across the width, so the wave meets itself where the picture
    // repeats. Fractional counts would leave a step at each repeat.
    const float wave =
        2.0f * std::sin(2.0f * engine::kPi * x / w * 5) + 1.5f * std::sin(2.0f * engine::kPi * x / w * 13);
    // The wave stays within 3.5 rows, which puts bottom between 41 and 49.
    const int bottom = lip + band + static_cast<int>(std::lround(wave)) - 2;
    for (int y = lip; y < bottom; ++y) {
      const float t = static_cast<float>(y - lip) / static_cast<float>(std::max(1, bottom - lip));
      // Squaring t holds the edge colour through the upper part of the band and moves most of the
      // darkening to its lower part.
      p.SetPixel(x, y, Mix(pal.edgeColor, pal.edgeShade, t * t));
    }
    for (int y = bottom; y < bottom + 3; ++y) p.BlendPixel(x, y, Darken(pal.edgeShade, 0.25f).WithAlpha(0.8f));
  }
  // Bright top highlight along the surface line.
  p.FillRect(0, lip, w, 2, pal.edgeDetail);
  switch (theme) {
    case LevelTheme::desert:
      // Wind ripples and grains; small sand bumps on the lip.
      for (int i = 0; i < 18; ++i) {
        // The 12 rows taken off the band keep the ripples between rows 14 and 41, clear of the
        // highlight above and the wavy edge below.
        const float x = Hash01(i, seed) * w, y = lip + 6.0f + Hash01(i + 50, seed) * (band - 12.0f);
        WrapLine(p, {x, y}, {x + 14.0f, y - 2.0f}, 1.6f, pal.edgeShade.WithAlpha(0.8f));
        WrapLine(p, {x + 1, y - 2}, {x + 14.0f, y - 4.0f}, 1.0f, pal.edgeDetail.WithAlpha(0.8f));
      }
      p.Speckle(Color{1, 1, 1, 0}, pal.edgeShade.WithAlpha(0.25f), seed);
      for (int i = 0; i < 10; ++i) {
        const float x = Hash01(i + 200, seed) * w;
        // Radii of 3 to 6 around row 9.5 put the tops at rows 6.5 to 3.5, above the surface line
        // but still inside the picture.
        WrapCircle(p, x, lip + 1.5f, 3.0f + 3.0f * Hash01(i + 300, seed), pal.edgeColor, false);
      }
      // The bumps were painted over the highlight, so its first row is laid down again.
      p.FillRect(0, lip, w, 1, pal.edgeDetail);
      break;
    case LevelTheme::jungle:
      // Grass: blades rising above the line and darker strokes through the band.
      for (int i = 0; i < 60; ++i) {
        const float x = Hash01(i, seed) * w, y = lip + 4.0f + Hash01(i + 50, seed) * (band - 6.0f);
        WrapLine(p, {x, y}, {x + 2.0f, y - 6.0f}, 1.5f, pal.edgeShade.WithAlpha(0.9f));
      }
      for (int i = 0; i < 90; ++i) {
        const float x = Hash01(i + 100, seed) * w;
        // Blades are 3 to 11 pixels tall and stand on row 11, so the tallest tip just reaches row
        // 0 and none is cut off. A smaller kEdgeLip shortens them with it.
        const float tall = 3.0f + static_cast<float>(lip) * Hash01(i + 400, seed);
        const Color c = Hash01(i + 700, seed) > 0.5f ? pal.edgeColor : pal.edgeDetail;
        // Triangles have no wrapping helper, so the three copies are made here. The tip's sway
        // depends on i alone, which keeps the copies identical.
        for (float dx : {-static_cast<float>(w), 0.0f, static_cast<float>(w)})
          p.FillTriangle({x + dx - 2.5f, lip + 3.0f}, {x + dx + 2.5f, lip + 3.0f},
                         {x + dx + (Hash01(i + 900, seed) - 0.5f) * 5.0f, lip + 3.0f - tall}, c);
      }
      break;
    case LevelTheme::snow:
      // Ice streaks and glints; soft snow bumps on the lip.
      for (int i = 0; i < 14; ++i) {
        const float x = Hash01(i, seed) * w, y = lip + 5.0f + Hash01(i + 50, seed) * (band - 10.0f);
        WrapLine(p, {x, y}, {x + 24.0f, y + 1.0f}, 1.4f, pal.edgeDetail.WithAlpha(0.75f));
      }
      for (int i = 0; i < 12; ++i) {
        const float x = Hash01(i + 200, seed) * w;
        // Larger than the sand bumps: radii of 4 to 8 around row 10.5 reach up to row 2.5 at most.
        WrapCircle(p, x, lip + 2.5f, 4.0f + 4.0f * Hash01(i + 300, seed), Color::white(), false);
      }
      for (int i = 0; i < 16; ++i)
        WrapCircle(p, Hash01(i + 600, seed) * w, lip + 3.0f + Hash01(i + 650, seed) * (band - 6.0f), 1.2f,
                   Color::white(), false);
      break;
  }
  return p;
}

// The theme is ignored; the parameter is there to fit the painter signature that Cached takes.
Pixmap MakePlanks(LevelTheme) {
  const int n = 128;
  Pixmap p(n, n, Color::Hex(0xB5793F));
  p.Noise(Color::Hex(0x8E5A2B).WithAlpha(0.55f), Color::Hex(0xD09255).WithAlpha(0.5f), 2, 5u, 3);
  // Grain lines along the planks.
  for (int i = 0; i < 24; ++i) {
    const float y = Hash01(i, 9u) * n;
    for (int x = 0; x < n; ++x) {
      // Two whole waves across the width let the grain line join up at the repeat, and i shifts
      // each line's phase so neighbours do not run parallel.
      const float yy = y + 1.5f * std::sin(2.0f * engine::kPi * x / n * 2 + i);
      // Adding n before the remainder handles lines that sway above the top: yy = -1.5 truncates
      // to -1 and lands on row 127.
      p.BlendPixel(x, (static_cast<int>(yy) + n) % n, Color::Hex(0x7A4A22).WithAlpha(0.35f));
    }
  }
  // Four planks with dark seams, nail heads at the joints.
  for (int k = 0; k < 4; ++k) {
    const int y = k * n / 4;
    p.FillRect(0, y, n, 3, Color::Hex(0x5C3516));
    p.FillRect(0, y + 3, n, 2, Color::Hex(0xD9A066).WithAlpha(0.7f));
    // Staggers the joints: planks 0 to 3 get x = 20, 57, 94 and 3. The nails 7 pixels to the right
    // therefore stay inside the picture and need no wrapping.
    const int joint = (k * 37 + 20) % n;
    p.FillRect(joint, y, 3, n / 4, Color::Hex(0x5C3516));
    p.FillCircle(static_cast<float>(joint) + 7.0f, static_cast<float>(y) + 8.0f, 2.2f, Color::Hex(0x4A4F58));
    p.FillCircle(static_cast<float>(joint) + 7.0f, static_cast<float>(y + n / 4) - 7.0f, 2.2f, Color::Hex(0x4A4F58));
  }
  return p;
}

Pixmap MakeStone(LevelTheme) {
  const int n = 128;
  Pixmap p(n, n, Color::white());
  p.Noise(Color{0.72f, 0.72f, 0.74f, 0.8f}, Color{1, 1, 1, 0}, 3, 21u, 4);
  for (int i = 0; i < 12; ++i) {
    Vector2 a{Hash01(i, 23u) * n, Hash01(i + 30, 23u) * n};
    // Each crack is one straight stroke reaching at most 20 pixels from its start along either
    // axis.
    Vector2 b = a + Vector2{(Hash01(i + 60, 23u) - 0.5f) * 40.0f, (Hash01(i + 90, 23u) - 0.5f) * 40.0f};
    WrapLine(p, a, b, 1.3f, Color{0.6f, 0.6f, 0.62f, 0.6f});
  }
  p.Speckle(Color{1, 1, 1, 0}, Color{0.8f, 0.8f, 0.8f, 0.3f}, 29u);
  return p;
}

}  // namespace

TextureHandle ArtTextures::TerrainNoise(LevelTheme theme) {
  // The theme name belongs in the key because all painters share one cache.
  return Cached(std::string("terrain-noise-") + ThemeName(theme), MakeNoise, theme);
}
TextureHandle ArtTextures::TerrainEdge(LevelTheme theme) {
  return Cached(std::string("terrain-edge-") + ThemeName(theme), MakeEdge, theme);
}
// Planks and stone look the same in every theme, so their keys carry no theme name and the desert
// argument has no effect on the picture.
TextureHandle ArtTextures::Planks() { return Cached("planks", MakePlanks, LevelTheme::desert); }
TextureHandle ArtTextures::Stone() { return Cached("stone", MakeStone, LevelTheme::desert); }

}  // namespace game
