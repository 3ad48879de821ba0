/*
 * Turns a parsed level into scenery at the file's own coordinates. Build runs the creation of
 * nearly every object through one local helper that names and places it, then attaches a drawing
 * component and a sorting order; no colliders are added here. The created objects come back in
 * LevelArtObjects, with solids, props and coins in the order of the level's lists. One seed
 * derived from the level number feeds the scenery, so building a level again hands out the same
 * seeds.
 */
#include "scenes/LevelArt.hpp"

#include <fmt/format.h>

#include <cmath>

#include "art/Backdrop.hpp"
#include "art/CoinDrawable.hpp"
#include "art/ForegroundAccents.hpp"
#include "art/PropDrawable.hpp"
#include "art/RaceEffects.hpp"
#include "art/SolidDrawable.hpp"
#include "art/TerrainDrawable.hpp"
#include "platform/engine/render/ParticleSystem.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;

// Kinds not listed here count as small and are drawn in front of the track, so a new tall kind has
// to be added to the list. LevelBuilder uses the same choice for its props.
bool LevelArt::StandsBehind(PropDrawable::Kind k) {
  using K = PropDrawable::Kind;
  return k == K::palm || k == K::pine || k == K::startStand || k == K::finishArch || k == K::cactus || k == K::sign ||
         k == K::bridgePost || k == K::marker || k == K::flag;
}

std::string LevelArt::MarkerLabel(float metres) {
  // Rounds to the nearest ten metres: 147 becomes 14.7, then 15, then "150m". A point past the
  // finish gives a negative distance, which is held at "0m".
  const int rounded = static_cast<int>(std::lround(std::max(0.0f, metres) / 10.0f)) * 10;
  return fmt::format("{}m", rounded);
}

LevelArtObjects LevelArt::Build(engine::Scene& scene, const LevelFile& level, engine::Camera* camera) {
  LevelArtObjects out;
  // The cast comes before the multiplication so that it wraps as unsigned arithmetic: level 1
  // gives 2654435778, level 2 wraps to 1013904243.
  const std::uint32_t seed = static_cast<std::uint32_t>(level.number) * 2654435761u + 17u;
  auto object = [&](std::string name, Vector2 at, float z) -> GameObject& {
    GameObject& o = scene.CreateObject(std::move(name));
    o.transform().localPosition = {at.x, at.y, z};
    return o;
  };

  out.backdrop = &object("Backdrop", {0, 0}, 100);
  auto* backdrop = out.backdrop->AddComponent<Backdrop>(level.theme, seed);
  // The horizon follows the height of the track's first point; the check keeps front() from being
  // called on an empty track.
  backdrop->horizonY = level.track.empty() ? 0.0f : level.track.front().y;
  backdrop->sortingOrder = ArtOrder::kBackdrop;

  out.track = &object("TrackArt", {0, 0}, 1);
  out.track->AddComponent<TerrainDrawable>(level.track, level.theme)->sortingOrder = ArtOrder::kTerrain;

  for (std::size_t i = 0; i < level.solids.size(); ++i) {
    GameObject& o = object(fmt::format("Solid {}", i), {0, 0}, 0.5f);
    o.AddComponent<SolidDrawable>(level.solids[i].points, level.solids[i].look, level.theme)->sortingOrder =
        ArtOrder::kSolids;
    out.solids.push_back(&o);
  }

  for (std::size_t i = 0; i < level.props.size(); ++i) {
    const LevelProp& p = level.props[i];
    GameObject& o = object(fmt::format("Prop {}", i), p.position, 0.8f);
    o.transform().localScale = {p.scale, p.scale, 1};
    // Stepping the seed by 31 per index gives props of the same kind different seeds within a
    // level.
    auto* prop = o.AddComponent<PropDrawable>(p.kind, level.theme, seed + static_cast<std::uint32_t>(i) * 31u);
    prop->sortingOrder = StandsBehind(prop->kind()) ? ArtOrder::kPropsBehind : ArtOrder::kPropsFront;
    if (prop->kind() == PropDrawable::Kind::marker) prop->label = MarkerLabel(level.finishPoint.x - p.position.x);
    if (prop->kind() == PropDrawable::Kind::bridgePost) {
      // The rope runs to the next post along the track, if one is close.
      for (std::size_t k = i + 1; k < level.props.size(); ++k) {
        const LevelProp& q = level.props[k];
        // The first later bridge post in the list settles the matter, near or not, because the
        // loop breaks after it. Posts therefore need to be listed from left to right for their
        // ropes to join.
        if (PropDrawable::ParseKind(q.kind) != PropDrawable::Kind::bridgePost) continue;
        const Vector2 d = q.position - p.position;
        // ropeTo is in the post's local units, hence the division by its scale. With both posts at
        // scale 2 and 6 m apart on level ground, d is (6, 0) and the rope ends at (3, 1.5).
        if (d.x > 0 && d.x < 9.0f && p.scale > 0) prop->ropeTo = d / p.scale + Vector2{0, 1.5f * q.scale / p.scale};
        break;
      }
    }
    out.props.push_back(&o);
  }

  for (std::size_t i = 0; i < level.coins.size(); ++i) {
    GameObject& o = object(fmt::format("Coin {}", i), level.coins[i], 0.2f);
    auto* coin = o.AddComponent<CoinDrawable>();
    coin->phase = 0.09f * static_cast<float>(i);
    coin->sortingOrder = ArtOrder::kCoins;
    out.coins.push_back(&o);
  }

  out.startStand = &object("StartStand", {level.start.x - 1.5f, level.SurfaceY(level.start.x - 1.5f)}, 2);
  out.startStand->AddComponent<PropDrawable>("start_stand", level.theme, seed)->sortingOrder = ArtOrder::kPropsBehind;
  // The arch stands at the middle of the finish area, not at finishPoint, with its foot on the
  // track surface there.
  const float finishX = level.finishArea.x + 0.5f * level.finishArea.width;
  out.finishArch = &object("FinishArch", {finishX, level.SurfaceY(finishX)}, 2);
  out.finishArch->AddComponent<PropDrawable>("finish_arch", level.theme, seed)->sortingOrder = ArtOrder::kPropsBehind;
  out.celebration = RaceEffects::AddFinishCelebration(*out.finishArch, {0, 0}, ArtOrder::kEffects);

  out.foreground = &object("Foreground", {0, 0}, -5);
  out.foreground->AddComponent<ForegroundAccents>(level.theme, seed)->sortingOrder = ArtOrder::kForeground;

  if (level.theme == LevelTheme::snow && camera) {
    // orthographicSize is half the view's height, so a size of 5 gives h = 10 and places the
    // emitter 5 above the camera's centre, at the top edge. Both measures are taken once, here.
    const float h = 2.0f * camera->orthographicSize, w = h * camera->aspect();
    GameObject& snow = scene.CreateObject("SnowFall", &camera->gameObject()->transform());
    snow.transform().localPosition = {0, 0.5f * h, 10};
    auto* system = snow.AddComponent<engine::ParticleSystem>();
    RaceEffects::ConfigureSnowfall(*system, w, h);
    system->sortingOrder = ArtOrder::kEffects;
    out.snowfall = &snow;
  }
  return out;
}

}  // namespace game
