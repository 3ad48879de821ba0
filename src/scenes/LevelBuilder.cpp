/*
 * Builds the rideable form of a level under one root object, with collision, drawing, coins and
 * finish triggers. Build creates the root and fills it at once; BuildDeferred creates the root and
 * attaches a LevelContent, which calls BuildContent on that same root when it awakes. Positions
 * from the level file are shifted by a single offset, while the level itself stays in file
 * coordinates for height lookups. BuildContent also fills in the LevelData that CreateRoot put on
 * the root, and it is meant to run once per root, since each run creates a full set of objects.
 */
#include "scenes/LevelBuilder.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "art/CoinDrawable.hpp"
#include "art/ForegroundAccents.hpp"
#include "art/PropDrawable.hpp"
#include "art/RaceEffects.hpp"
#include "art/SolidDrawable.hpp"
#include "art/TerrainDrawable.hpp"
#include "platform/engine/physics/BoxCollider2D.hpp"
#include "platform/engine/physics/CircleCollider2D.hpp"
#include "platform/engine/physics/EdgeCollider2D.hpp"
#include "platform/engine/physics/PolygonCollider2D.hpp"
#include "race/LevelCompleteTrigger.hpp"
#include "race/LevelData.hpp"
#include "race/TutStunt.hpp"
#include "scenes/LevelArt.hpp"
#include "scenes/LevelContent.hpp"

namespace game {
namespace {

// Depths of the world (larger is further back).
constexpr float kTerrainZ = 10;
constexpr float kSolidZ = 9;
constexpr float kPropZ = 11;
constexpr float kCoinZ = 5;
constexpr float kArchZ = 3;

// Works on a copy because the level's own points must stay in file coordinates: SurfaceY is still
// asked about them after the shift.
std::vector<engine::Vector2> Shifted(const std::vector<engine::Vector2>& points, engine::Vector2 by) {
  std::vector<engine::Vector2> out;
  out.reserve(points.size());
  for (auto p : points) out.push_back(p + by);
  return out;
}

}  // namespace

// Uses the ground height under the start, not start.y. A start at (12, 5) over ground at height 3
// gives (-12, -3), so the ground there lands on (0, 0) and the start itself on (0, 2).
engine::Vector2 LevelBuilder::Offset(const LevelFile& level) {
  return {-level.start.x, -level.SurfaceY(level.start.x)};
}

namespace {

engine::GameObject& CreateRoot(engine::Scene& scene, const LevelFile& level, engine::Transform* parent) {
  auto& root = scene.CreateObject(fmt::format("Level{}", level.number), parent, false);
  // The cast goes by number, so LevelTheme and LevelData::Theme must give each theme the same
  // value; reordering one enum alone would mix the themes up.
  root.AddComponent<LevelData>()->theme = static_cast<LevelData::Theme>(static_cast<int>(level.theme));
  return root;
}

}  // namespace

BuiltLevel LevelBuilder::Build(engine::Scene& scene, const LevelFile& level, engine::Transform* parent) {
  return BuildContent(CreateRoot(scene, level, parent), level);
}

// Returns only the root, because the finish objects and triggers do not exist until LevelContent
// has run. LevelContent keeps its own LevelFile, so the caller's need not outlive this call.
engine::GameObject& LevelBuilder::BuildDeferred(engine::Scene& scene, const LevelFile& level,
                                                engine::Transform* parent) {
  engine::GameObject& root = CreateRoot(scene, level, parent);
  root.AddComponent<LevelContent>(level);
  return root;
}

BuiltLevel LevelBuilder::BuildContent(engine::GameObject& root, const LevelFile& level) {
  engine::Scene& scene = root.scene();
  BuiltLevel built;
  const engine::Vector2 offset = Offset(level);
  built.root = &root;
  // The root must already carry the LevelData from CreateRoot, as the steps below write to it.
  auto* data = root.GetComponent<LevelData>();

  // Track: collision and drawing share the same polyline.
  std::vector<engine::Vector2> track = Shifted(level.track, offset);
  // Measured on the shifted track, so it is relative to the root: heights 3, 1 and 6 with an
  // offset of -3 become 0, -2 and 3, and -2 is the candidate. A lower value already in the field
  // is kept.
  for (const engine::Vector2& p : track) data->lowestGround = std::min(data->lowestGround, p.y);
  auto& trackObject = scene.CreateObject("Track", &root.transform());
  trackObject.transform().localPosition.z = kTerrainZ;
  trackObject.layer = kTrackLayer;
  auto* edge = trackObject.AddComponent<engine::EdgeCollider2D>();
  edge->SetPoints(track);
  edge->SetEdgeRadius(kTrackEdgeRadius);
  trackObject.AddComponent<TerrainDrawable>(track, level.theme)->sortingOrder = ArtOrder::kTerrain;

  for (std::size_t i = 0; i < level.solids.size(); ++i) {
    const auto& solid = level.solids[i];
    auto& obj = scene.CreateObject(fmt::format("Solid{}", i), &root.transform());
    // Only the depth is set, as the shifted points already hold the solid's place. Moving the
    // object in x or y too would shift the shape twice. The same holds for the track above.
    obj.transform().localPosition.z = kSolidZ;
    std::vector<engine::Vector2> points = Shifted(solid.points, offset);
    obj.AddComponent<engine::PolygonCollider2D>()->SetPoints(points);
    obj.AddComponent<SolidDrawable>(points, solid.look, level.theme)->sortingOrder = ArtOrder::kSolids;
  }

  for (std::size_t i = 0; i < level.props.size(); ++i) {
    const auto& prop = level.props[i];
    auto& obj = scene.CreateObject(fmt::format("Prop{}", i), &root.transform());
    engine::Vector2 at = prop.position + offset;
    // The depth cycles through 11, 11.01 and 11.02, so props next to each other in the list do not
    // share a depth where they overlap.
    obj.transform().localPosition = {at.x, at.y, kPropZ + static_cast<float>(i % 3) * 0.01f};
    obj.transform().localScale = {prop.scale, prop.scale, 1};
    auto* drawing =
        obj.AddComponent<PropDrawable>(prop.kind, level.theme, static_cast<std::uint32_t>(level.number * 977 + i));
    drawing->sortingOrder = LevelArt::StandsBehind(drawing->kind()) ? ArtOrder::kPropsBehind : ArtOrder::kPropsFront;
  }

  // Distance markers every 100 m tell the rider how far the finish is.
  for (float x = level.start.x + 100; x < level.finishPoint.x - 20; x += 100) {
    // Stopping 20 m short keeps a marker from crowding the finish. With the start at 0 and the
    // finish at 350, markers stand at 100, 200 and 300 and read "250m", "150m" and "50m".
    auto& marker = scene.CreateObject("Marker", &root.transform());
    engine::Vector2 at = engine::Vector2{x, level.SurfaceY(x)} + offset;
    marker.transform().localPosition = {at.x, at.y, kPropZ + 0.5f};
    auto* drawing = marker.AddComponent<PropDrawable>("marker", level.theme, static_cast<std::uint32_t>(x));
    drawing->label = LevelArt::MarkerLabel(level.finishPoint.x - x);
    drawing->sortingOrder = ArtOrder::kPropsBehind;
  }

  for (std::size_t i = 0; i < level.coins.size(); ++i) {
    auto& coin = scene.CreateObject(fmt::format("Coin{}", i), &root.transform());
    coin.tag = "Coin";
    engine::Vector2 at = level.coins[i] + offset;
    coin.transform().localPosition = {at.x, at.y, kCoinZ};
    auto* trigger = coin.AddComponent<engine::CircleCollider2D>();
    trigger->SetRadius(0.35f);
    // As a trigger the coin reports contact without pushing the bike.
    trigger->SetIsTrigger(true);
    auto* look = coin.AddComponent<CoinDrawable>();
    // A different phase for each index keeps the coins from animating in step.
    look->phase = static_cast<float>(i) * 0.37f;
    look->sortingOrder = ArtOrder::kCoins;
  }

  engine::Vector2 finish = level.finishPoint + offset;
  auto& finishPoint = scene.CreateObject("FinishPoint", &root.transform());
  finishPoint.transform().localPosition = {finish.x, finish.y, 0};
  data->finishPoint = &finishPoint;
  built.finishPoint = &finishPoint;

  // Named as the route map looks for it.
  auto& line = scene.CreateObject("FinishCollider", &root.transform());
  // The file gives the area's lower-left corner, but the box collider is centred on its object. An
  // area at (200, 0) of size 4 by 10 is centred on (202, 5) before the offset.
  engine::Vector2 areaCentre = engine::Vector2{level.finishArea.x + level.finishArea.width / 2,
                                               level.finishArea.y + level.finishArea.height / 2} + offset;
  line.transform().localPosition = {areaCentre.x, areaCentre.y, 0};
  auto* box = line.AddComponent<engine::BoxCollider2D>();
  box->SetSize({level.finishArea.width, level.finishArea.height});
  box->SetIsTrigger(true);
  built.finishLine = &line;

  auto& arch = scene.CreateObject("FinishArch", &root.transform());
  float archX = level.finishArea.x + level.finishArea.width / 2;
  // SurfaceY expects file coordinates, so the height is looked up first and the offset added to
  // the result. Shifting archX beforehand would read the ground at the wrong place.
  engine::Vector2 archFoot = engine::Vector2{archX, level.SurfaceY(archX)} + offset;
  arch.transform().localPosition = {archFoot.x, archFoot.y, kArchZ};
  arch.AddComponent<PropDrawable>("finishArch", level.theme)->sortingOrder = ArtOrder::kPropsBehind;
  built.celebration = RaceEffects::AddFinishCelebration(root, finish, ArtOrder::kEffects);

  auto& foreground = scene.CreateObject("Foreground", &root.transform());
  foreground.transform().localPosition = {0, 0, -5};
  foreground.AddComponent<ForegroundAccents>(level.theme, static_cast<std::uint32_t>(level.number) * 2654435761u + 17u)
      ->sortingOrder = ArtOrder::kForeground;

  engine::Vector2 cam = level.finishCamera + offset;
  auto& finishCamera = scene.CreateObject("FinishCamera", &root.transform());
  finishCamera.transform().localPosition = {cam.x, cam.y, 0};
  built.finishCamera = &finishCamera;

  // Sits on the same object as the finish box, whose contacts it is to handle. It is added last
  // because it needs the camera marker and the celebration effects, which have to exist by then.
  auto* finishTrigger = line.AddComponent<LevelCompleteTrigger>();
  finishTrigger->finishCamPos = &finishCamera;
  for (engine::GameObject* effect : built.celebration) finishTrigger->particleEffs.emplace_back(effect);

  // Without a hint area in the level file no object is made, and built.stuntHint stays null.
  if (level.stuntHint) {
    auto& hint = scene.CreateObject("TutStunt", &root.transform());
    engine::Vector2 c = engine::Vector2{level.stuntHint->x + level.stuntHint->width / 2,
                                        level.stuntHint->y + level.stuntHint->height / 2} + offset;
    hint.transform().localPosition = {c.x, c.y, 0};
    auto* trigger = hint.AddComponent<engine::BoxCollider2D>();
    trigger->SetSize({level.stuntHint->width, level.stuntHint->height});
    trigger->SetIsTrigger(true);
    hint.AddComponent<TutStunt>();
    built.stuntHint = &hint;
  }
  return built;
}

}  // namespace game
