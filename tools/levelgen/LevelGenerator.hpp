#pragma once
// Turns a LevelDescription into level geometry: the track profile sampled every 0.5 m with exact corners at
// lips and pits, wooden or ice launch ramps as solids, coins along the line a good rider takes, scattered
// props of the theme, start, finish and the level-1 hint areas.
//
// Gaps: the track is one surface line, so a gap is a pit in it. The take-off face ends at the lip, a steep
// wall falls into the pit, and its far side climbs back at 26° (a bike that falls short can ride out) to
// the landing deck, which is never higher than the lip; a long downslope follows, where a good jump lands.
// Every stretch steeper than kMaxSlopeDeg is listed in its feature's "steep" ranges (kicker lips and walls).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LevelDescription.hpp"

namespace levelgen {

struct GenPoint {
  double x = 0, y = 0;
};

struct GenArea {
  double x = 0, y = 0, width = 0, height = 0;
};

struct GenSolid {
  std::vector<GenPoint> points;  // convex, counter-clockwise, sunk into the track at the bottom
  std::string look;
};

struct GenProp {
  std::string kind;
  double x = 0, y = 0, scale = 1;
};

// What a feature is and where, written into the level file so tests and readers can find lips and gaps.
struct FeatureRecord {
  std::string kind;
  double from = 0, to = 0;
  std::optional<GenPoint> lip;      // take-off point of a jump
  double angle = 0;                 // take-off angle in degrees
  std::optional<GenPoint> landing;  // gap: near edge of the landing deck
  std::optional<double> pitBottom;  // gap: height of the pit floor
  std::vector<std::pair<double, double>> steep;  // x ranges allowed to be steeper than kMaxSlopeDeg
  int coins = 0;
  double airTime = 0;               // jump: seconds in the air at the coin-arc speed
};

struct GeneratedLevel {
  int number = 0;
  std::string name, theme, source;
  std::vector<GenPoint> track;
  std::vector<GenSolid> solids;
  std::vector<GenProp> props;
  std::vector<GenPoint> coins;
  GenPoint start, finishPoint, finishCamera;
  GenArea finishArea;
  bool tutorialAccelerate = false;
  std::optional<GenArea> stuntHint;
  std::vector<FeatureRecord> features;

  double SurfaceY(double x) const;
  double raceDistance() const { return finishPoint.x - start.x; }
};

class LevelGenerator {
 public:
  static constexpr double kPointSpacing = 0.5;
  static constexpr double kMaxSlopeDeg = 35;   // steeper only at marked lips and pit walls
  static constexpr double kMaxClimbDeg = 30;   // what a bike climbs at full throttle
  static constexpr double kMaxLipDeg = 40;
  static constexpr double kPitExitDeg = 26;
  static constexpr double kPitWallDeg = 55;
  static constexpr double kGravity = 9.81;
  static constexpr double kRuleSpeed = 14;     // a gap must be clearable at this take-off speed ...
  static constexpr double kGapShare = 0.6;     // ... with this share of the flat-ground range to spare
  static constexpr double kRideHeight = 0.65;  // bike centre above the ground: coins follow it
  static constexpr double kCoinHeight = 1.0;   // coins above the surface on the ground

  // Flat-ground range of a ballistic jump: v² sin 2a / g.
  static double BallisticRange(double speed, double angleDeg);
  // The longest gap the rule allows off a lip of this angle.
  static double MaxGap(double angleDeg) { return kGapShare * BallisticRange(kRuleSpeed, angleDeg); }

  // Builds the level; on failure returns nothing and `error` says what (with the description's line).
  static std::optional<GeneratedLevel> Generate(const LevelDescription& description, std::string& error);
};

}  // namespace levelgen
