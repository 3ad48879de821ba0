/*
 * Turns a list of feature commands into the geometry of a side-view level, or into one error
 * message. Generate runs a Builder, which first walks the commands with a cursor, appending curve
 * pieces and recording features while coins, jumps and props are only queued as requests. Once the
 * finish has been seen, the pieces are sampled into the track; the later checks and placements
 * read ground heights from that track through SurfaceY, so sampling has to come before them. A
 * broken rule throws DescriptionError, which Generate turns into the error text.
 */
#include "LevelGenerator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace levelgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Absolute tolerance for range, angle, position and height comparisons, so that rounding does not
// reject a value sitting exactly on a limit.
constexpr double kEps = 1e-6;

double Tan(double deg) { return std::tan(deg * kPi / 180); }
// Drops the sign, so climbs and descents are measured alike.
double Deg(double slope) { return std::atan(std::fabs(slope)) * 180 / kPi; }

// One stretch of the profile: a cubic Hermite between two heights with given end slopes (a straight line
// when both slopes equal the chord's).
struct Piece {
  // x1 must be greater than x0, because Eval divides by the width. m0 and m1 are slopes in height
  // per metre.
  double x0, x1, y0, y1, m0, m1;
  double Eval(double x) const {
    double h = x1 - x0, t = (x - x0) / h, t2 = t * t, t3 = t2 * t;
    // The slopes are multiplied by h because t runs from 0 to 1 over the piece while they are
    // given per metre.
    return (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * h * m0 + (-2 * t3 + 3 * t2) * y1 + (t3 - t2) * h * m1;
  }
};

// splitmix64: a fixed sequence for a seed on every platform.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Dropping 11 bits leaves 53, as many as a double holds exactly; times 2^-53 that gives a share
  // from 0 up to but not including 1.
  double Uniform(double a, double b) { return a + (b - a) * static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t state_;
};

struct WeightedKind {
  const char* kind;
  double weight;
};

// A theme without a palette of its own gets the last one. The weights need not add up to a fixed
// total, since PlaceProps sums them.
std::vector<WeightedKind> Palette(const std::string& theme) {
  if (theme == "jungle") return {{"palm", 4}, {"fern", 4}, {"log", 2}};
  if (theme == "snow") return {{"pine", 6}, {"iceblock", 2}, {"rock", 1}};
  return {{"cactus", 5}, {"rock", 3}, {"sign", 1}};
}

// Even-odd test: each edge crossed by a ray from p towards larger x flips the result.
bool InsidePolygon(const std::vector<GenPoint>& poly, GenPoint p) {
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const GenPoint& a = poly[i];
    const GenPoint& b = poly[j];
    // The first condition holds only for edges whose ends lie on different sides of p.y, so the
    // division by b.y - a.y never sees zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

double DistanceToSegment(GenPoint p, GenPoint a, GenPoint b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  // Clamping keeps the nearest point on the segment instead of its endless line; a segment of zero
  // length is treated as the point a.
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

// A take-off queued by Jump and resolved by PlaceJumps, since the flight can only be traced once
// the whole track exists.
struct JumpRequest {
  // Index into out_.features rather than a pointer, because that vector still grows while later
  // commands are added.
  std::size_t feature;
  GenPoint lip;
  double angle, speed;
  int coins, line;
  bool hint = false, hintAtLip = false;
};

struct GroundCoins {
  std::vector<double> xs;
  int line;
};

struct PropRequest {
  std::string kind;
  double x, scale;
  int line;
};

// Good for a single Build call: the cursor and queues are never reset and the result is moved out.
// It keeps a reference to the description, which must outlive it.
class Builder {
 public:
  explicit Builder(const LevelDescription& d) : d_(d) {}

  GeneratedLevel Build() {
    out_.number = d_.number;
    out_.name = d_.name;
    out_.theme = d_.theme;
    out_.source = d_.source;
    out_.tutorialAccelerate = d_.tutorial;
    for (const FeatureCommand& f : d_.features) {
      if (finished_) Fail(f.line, "nothing may follow finish");
      Add(f);
    }
    if (!finished_) throw DescriptionError("the description does not end with finish");
    Sample();
    // CheckStart also sets out_.start, which PropSpot needs later.
    CheckStart();
    CheckFinish();
    CheckSlopes();
    PlaceGroundCoins();
    PlaceJumps();
    PlaceProps();
    // Must follow both coin placements and precede the sort, because coinLines_ finds a coin's
    // source line by its position in out_.coins.
    CheckCoins();
    std::sort(out_.coins.begin(), out_.coins.end(), [](GenPoint a, GenPoint b) { return a.x < b.x; });
    return std::move(out_);
  }

 private:
  [[noreturn]] static void Fail(int line, const std::string& what) {
    throw DescriptionError(fmt::format("line {}: {}", line, what));
  }

  // Adds a piece from the cursor and moves the cursor to its end, so pieces join without gaps. dx
  // must be positive.
  void AddHermite(double dx, double dy, double m0, double m1) {
    pieces_.push_back({x_, x_ + dx, y_, y_ + dy, m0, m1});
    x_ += dx;
    y_ += dy;
  }
  void AddLine(double dx, double dy) { AddHermite(dx, dy, dy / dx, dy / dx); }

  // The returned reference is valid until the next feature is recorded, as push_back may move the
  // vector.
  FeatureRecord& Record(const FeatureCommand& f) {
    FeatureRecord r;
    r.kind = f.kind;
    r.from = x_;
    out_.features.push_back(r);
    return out_.features.back();
  }

  static void Range(const FeatureCommand& f, const char* what, double v, double lo, double hi) {
    if (v < lo - kEps || v > hi + kEps) Fail(f.line, fmt::format("{} {} must lie between {} and {}", f.kind, what, lo, hi));
  }
  static void Steepness(const FeatureCommand& f, double slope, double limitDeg, const char* advice) {
    if (Deg(slope) > limitDeg + kEps)
      Fail(f.line, fmt::format("{} is too steep: it reaches {:.1f}° (at most {}°); {}", f.kind, Deg(slope), limitDeg,
                               advice));
  }
  int CoinCount(const FeatureCommand& f) const {
    double n = f.Option("coins", 0);
    // The floor test rejects fractions, and NaN as well, which the two comparisons before it would
    // let through.
    if (n < 0 || n > 30 || n != std::floor(n)) Fail(f.line, "coins must be a whole number from 0 to 30");
    return static_cast<int>(n);
  }
  void EvenCoins(const FeatureCommand& f, double from, double to) {
    int n = CoinCount(f);
    if (n == 0) return;
    GroundCoins row{{}, f.line};
    // Puts each coin in the middle of one of n equal slots: two coins from 0 to 10 land at 2.5 and
    // 7.5.
    for (int i = 0; i < n; ++i) row.xs.push_back(from + (to - from) * (i + 0.5) / n);
    ground_.push_back(row);
    out_.features.back().coins = n;
  }

  // A take-off face: a smooth transition from flat into the lip angle, then a short straight run to the lip.
  GenPoint Face(const FeatureCommand& f, double height, double angle) {
    Range(f, "height", height, 0.3, 6);
    Range(f, "angle", angle, 8, LevelGenerator::kMaxLipDeg);
    double t = Tan(angle);
    // The straight run is at most 0.6 m and takes at most 40% of the height, so a low face keeps
    // room for its curve.
    double straight = std::min(0.6, 0.4 * height / t);
    // With this length the average slope is t / 2, so the cubic becomes a parabola whose slope
    // grows evenly from 0 to t and never overshoots the lip angle. Height 1.2 at 30° gives a 0.6 m
    // straight rising 0.35 m, after a curve about 2.96 m long.
    double transition = 2 * (height - straight * t) / t;
    AddHermite(transition, height - straight * t, 0, t);
    AddLine(straight, straight * t);
    if (angle > LevelGenerator::kMaxSlopeDeg) out_.features.back().steep.push_back({x_ - straight, x_});
    return {x_, y_};
  }

  // Attaches the take-off to the feature recorded last, so it must be called while that feature is
  // still the current one.
  void Jump(const FeatureCommand& f, GenPoint lip, double angle) {
    JumpRequest j{out_.features.size() - 1, lip, angle, f.Option("speed", d_.speed), CoinCount(f), f.line};
    if (j.speed < 5 || j.speed > 25) Fail(f.line, "speed must lie between 5 and 25 m/s");
    if (f.flags.count("hint") || f.Has("hint")) {
      std::string where = f.Text("hint", "air");
      if (where != "air" && where != "lip") Fail(f.line, "hint must be hint, hint=air or hint=lip");
      // The level has room for one stunt hint area, so a second request is refused instead of
      // replacing the first.
      if (hinted_) Fail(f.line, "only one feature may carry the stunt hint");
      hinted_ = true;
      j.hint = true;
      j.hintAtLip = where == "lip";
    }
    FeatureRecord& r = out_.features.back();
    r.lip = lip;
    r.angle = angle;
    r.coins = j.coins;
    jumps_.push_back(j);
  }

  // Builds one command at the cursor. Args are read by index without looking at their count, so a
  // command must arrive with as many as its kind uses.
  void Add(const FeatureCommand& f) {
    const auto& a = f.args;
    // A prop leaves before Record: it takes no track and does not move the cursor. Whether it lies
    // on the track is tested in PlaceProps, when the length is known.
    if (f.kind == "prop") {
      double scale = f.Option("scale", 1);
      if (scale <= 0 || scale > 5) Fail(f.line, "prop scale must lie between 0 and 5");
      propRequests_.push_back({f.word, x_ + f.Option("dx", 0), scale, f.line});
      return;
    }
    FeatureRecord& r = Record(f);
    if (f.kind == "flat") {
      Range(f, "length", a[0], 1, 2000);
      AddLine(a[0], 0);
      EvenCoins(f, r.from, x_);
    } else if (f.kind == "hill" || f.kind == "valley") {
      Range(f, "height", a[0], 0.1, 20);
      Range(f, "length", a[1], 2, 500);
      // Each half is a smooth step of height a[0] over a[1] / 2, and such a step is 1.5 times
      // steeper in its middle than on average, hence 3 * height / length. A hill 3 m high and 30 m
      // long reaches 0.3, about 16.7°.
      Steepness(f, 3 * a[0] / a[1], LevelGenerator::kMaxClimbDeg, "make it longer or lower");
      double sign = f.kind == "hill" ? 1 : -1;
      AddHermite(a[1] / 2, sign * a[0], 0, 0);
      AddHermite(a[1] / 2, -sign * a[0], 0, 0);
      // Keeps the coins on the middle 60%, around the crest or the bottom.
      EvenCoins(f, r.from + 0.2 * a[1], r.from + 0.8 * a[1]);
    } else if (f.kind == "rise" || f.kind == "drop") {
      Range(f, "height", a[0], 0.1, 30);
      Range(f, "length", a[1], 2, 500);
      bool up = f.kind == "rise";
      // A single smooth step, so the factor is 1.5. A rise has to be climbable, while a drop may
      // use the full slope limit.
      Steepness(f, 1.5 * a[0] / a[1], up ? LevelGenerator::kMaxClimbDeg : LevelGenerator::kMaxSlopeDeg,
                "make it longer or lower");
      AddHermite(a[1], up ? a[0] : -a[0], 0, 0);
      EvenCoins(f, r.from, x_);
    } else if (f.kind == "whoops") {
      Range(f, "count", a[0], 1, 40);
      if (a[0] != std::floor(a[0])) Fail(f.line, "whoops count must be a whole number");
      Range(f, "height", a[1], 0.1, 3);
      Range(f, "wavelength", a[2], 1.5, 50);
      Steepness(f, 3 * a[1] / a[2], LevelGenerator::kMaxClimbDeg, "make the bumps longer or lower");
      int count = static_cast<int>(a[0]);
      for (int i = 0; i < count; ++i) {
        AddHermite(a[2] / 2, a[1], 0, 0);
        AddHermite(a[2] / 2, -a[1], 0, 0);
      }
      int n = CoinCount(f);
      if (n > count) Fail(f.line, "whoops carry at most one coin per bump");
      if (n > 0) {
        GroundCoins row{{}, f.line};
        // The integer division is intended: it picks a whole bump, and 0.5 moves to its crest. Two
        // coins on five bumps use bumps 0 and 2. As n is at most count, no bump is picked twice.
        for (int i = 0; i < n; ++i) row.xs.push_back(r.from + a[2] * ((i * count) / n + 0.5));
        ground_.push_back(row);
        out_.features.back().coins = n;
      }
    } else if (f.kind == "kicker") {
      double back = f.Option("back", 30);
      Range(f, "back", back, 10, LevelGenerator::kMaxLipDeg);
      GenPoint lip = Face(f, a[0], a[1]);
      double tb = Tan(back);
      // The same parabola as in Face, reversed: the back starts at the full angle and flattens
      // evenly to the old ground level.
      double length = 2 * a[0] / tb;
      AddHermite(length, -a[0], -tb, 0);
      if (back > LevelGenerator::kMaxSlopeDeg) out_.features.back().steep.push_back({lip.x, x_});
      Jump(f, lip, a[1]);
    } else if (f.kind == "tabletop") {
      Range(f, "top", a[1], 2, 60);
      GenPoint lip = Face(f, a[0], a[2]);
      AddLine(a[1], 0);
      // From 2 m height on, the fallback is six times the height, so its steepest point is 1.5 / 6
      // = 0.25, about 14°; lower tables get 12 m and are gentler still.
      double landlen = f.Option("landlen", std::max(12.0, 6 * a[0]));
      Steepness(f, 1.5 * a[0] / landlen, LevelGenerator::kMaxClimbDeg, "give it a longer landing (landlen=)");
      out_.features.back().landing = GenPoint{x_, y_};
      AddHermite(landlen, -a[0], 0, 0);
      Jump(f, lip, a[2]);
    } else if (f.kind == "stepup") {
      // The cursor stays at lip height, so what follows continues on the higher level.
      GenPoint lip = Face(f, a[0], a[1]);
      Jump(f, lip, a[1]);
    } else if (f.kind == "gap") {
      AddGap(f);
    } else if (f.kind == "woodramp") {
      AddWoodRamp(f);
    } else if (f.kind == "finish") {
      Range(f, "run-out", a[0], 41, 500);
      finished_ = true;
      finishLine_ = f.line;
      // The finish point is where the run-out begins; the area around it is 2 m wide and reaches
      // from 0.5 m below the ground to 7.5 m above.
      out_.finishPoint = {x_, y_};
      out_.finishArea = {x_ - 1, y_ - 0.5, 2, 8};
      out_.finishCamera = {x_ + 8, y_ + 3};
      AddLine(a[0], 0);
    }
    out_.features.back().to = x_;
  }

  void AddGap(const FeatureCommand& f) {
    const double gap = f.args[0], height = f.args[1], angle = f.args[2];
    const double land = f.Option("land", std::max(0.5, height - 0.3));
    const double deck = f.Option("deck", 1.0);
    Range(f, "landing height", land, 0.3, height);
    Range(f, "deck", deck, 0.5, 20);
    Range(f, "angle", angle, 8, LevelGenerator::kMaxLipDeg);
    // The angle has been checked by now, so the limit is worked out for a permitted lip.
    double longest = LevelGenerator::MaxGap(angle);
    if (gap > longest + kEps)
      Fail(f.line, fmt::format("a gap of {} m is longer than {:.0f}% of the {:.1f} m a bike flies at {} m/s off a "
                               "{}° lip (at most {:.1f} m)",
                               gap, LevelGenerator::kGapShare * 100,
                               LevelGenerator::BallisticRange(LevelGenerator::kRuleSpeed, angle),
                               LevelGenerator::kRuleSpeed, angle, longest));
    Range(f, "length", gap, 3, longest);
    const double base = y_;
    GenPoint lip = Face(f, height, angle);
    const double tw = Tan(LevelGenerator::kPitWallDeg), te = Tan(LevelGenerator::kPitExitDeg);
    const double minFloor = 1.0;
    // Solves gap = wall + floor + exit run for the depth, with the floor at its 1 m minimum. A gap
    // of 8 m with a 1.5 m lip at 30° and a 1.2 m landing gives about 1.27 m: wall 1.94 m, floor 1
    // m, exit 5.06 m.
    double depth = (gap - minFloor - height / tw - land / te) / (1 / tw + 1 / te);
    // Once the depth is capped, the spare length goes into the floor.
    depth = std::min(depth, 2.5);
    double wall = (height + depth) / tw, exitRun = (land + depth) / te;
    double floor = gap - wall - exitRun;
    // The depth can come out negative for short gaps, so this must run before the lines are added.
    // A 3 m gap with the same lip and landing gives about -0.55, leaving a pit of 0.65 m below the
    // landing, and is refused.
    if (std::min(height, land) + depth < 1.0 - kEps)
      Fail(f.line, fmt::format("a gap of {} m is too short for a {} m lip and a {} m landing: its pit would be "
                               "shallower than 1 m",
                               gap, height, land));
    AddLine(wall, -(height + depth));
    AddLine(floor, 0);
    AddLine(exitRun, land + depth);
    FeatureRecord& r = out_.features.back();
    r.steep.push_back({lip.x, lip.x + wall});
    r.landing = GenPoint{x_, y_};
    r.pitBottom = base - depth;
    AddLine(deck, 0);
    double landlen = f.Option("landlen", std::max(12.0, 7 * land));
    Steepness(f, 1.5 * land / landlen, LevelGenerator::kMaxClimbDeg, "give it a longer landing (landlen=)");
    // Drops by the landing height, which brings the cursor back to the level the gap started from.
    AddHermite(landlen, -land, 0, 0);
    Jump(f, lip, angle);
  }

  // A built launch ramp standing on flat track: a convex wedge sunk a little into the ground.
  void AddWoodRamp(const FeatureCommand& f) {
    const double height = f.args[0], angle = f.args[1];
    Range(f, "height", height, 0.3, 2);
    Range(f, "angle", angle, 8, LevelGenerator::kMaxClimbDeg);
    std::string look = f.Text("look", d_.theme == "snow" ? "ice" : "ramp");
    static const std::vector<std::string> looks = {"ramp", "rock", "crate", "log", "ice"};
    if (std::find(looks.begin(), looks.end(), look) == looks.end())
      Fail(f.line, "look must be ramp, rock, crate, log or ice");
    const double sink = 0.25, ta = Tan(angle), tb = Tan(60);
    const double x0 = x_, y0 = y_;
    // The slope breaks through the ground 1 m after the feature starts. With height 1 at 30° the
    // lip is 2.73 m in.
    const double emerge = x0 + 1.0;
    GenPoint lip{emerge + height / ta, y0 + height};
    double topEnd = lip.x + 0.4;
    double backFoot = topEnd + height / tb;
    GenSolid solid;
    solid.look = look;
    // Runs counter-clockwise from the buried front corner. That corner continues the slope
    // downwards, so the visible face still meets the ground exactly at emerge.
    solid.points = {{emerge - sink / ta, y0 - sink}, {backFoot + sink / tb, y0 - sink}, {topEnd, y0 + height}, lip};
    out_.solids.push_back(solid);
    out_.features.back().steep.push_back({topEnd, backFoot + sink / tb});
    // The track stays flat under the ramp, so SurfaceY knows nothing of the solid and CheckCoins
    // has to test solids separately.
    AddLine(backFoot + 1.0 - x0, 0);
    Jump(f, lip, angle);
  }

  // Turns the pieces into track points with strictly increasing x. There is at least one piece,
  // because Build insists on a finish and that adds a line.
  void Sample() {
    std::vector<double> corners;
    for (const Piece& p : pieces_) corners.push_back(p.x0);
    corners.push_back(pieces_.back().x1);
    const double end = corners.back();
    std::vector<double> xs = corners;
    for (int k = 0; k * LevelGenerator::kPointSpacing < end; ++k) {
      double x = k * LevelGenerator::kPointSpacing;
      auto it = std::lower_bound(corners.begin(), corners.end(), x);
      // A grid point closer than 5 cm to a corner gives way to it: with a corner at 3.02 the point
      // at 3.0 is left out, avoiding tiny segments.
      bool near = (it != corners.end() && *it - x < 0.05) || (it != corners.begin() && x - *(it - 1) < 0.05);
      if (!near) xs.push_back(x);
    }
    std::sort(xs.begin(), xs.end());
    std::size_t piece = 0;
    // The piece index only moves forward, which works because xs is sorted. A corner belongs to
    // the piece that starts there.
    for (double x : xs) {
      while (piece + 1 < pieces_.size() && x >= pieces_[piece].x1 - kEps) ++piece;
      const Piece& p = pieces_[piece];
      // At piece ends the stored height is used instead of the cubic, so corners carry no rounding
      // from Eval.
      double y = std::fabs(x - p.x0) < kEps ? p.y0 : std::fabs(x - p.x1) < kEps ? p.y1 : p.Eval(x);
      out_.track.push_back({x, y});
    }
  }

  // Compares the samples in between and the interpolated height at the far end with the height at
  // the near end.
  bool Flat(double from, double to) const {
    double y = out_.SurfaceY(from);
    for (const GenPoint& p : out_.track)
      if (p.x > from && p.x < to && std::fabs(p.y - y) > kEps) return false;
    return std::fabs(out_.SurfaceY(to) - y) < kEps;
  }

  void CheckStart() {
    double x = d_.startX;
    if (x < 10) throw DescriptionError("start must leave at least 10 m of track behind it");
    if (!Flat(x - 10, x + 15))
      throw DescriptionError("the start needs flat ground from 10 m behind it to 15 m ahead of it");
    out_.start = {x, out_.SurfaceY(x) + 0.7};
    if (out_.finishPoint.x <= x + 50) throw DescriptionError("the finish must lie well ahead of the start");
  }

  void CheckFinish() {
    double x = out_.finishPoint.x;
    // Looks on to the end of the track, but the run-out is flat by construction, so in practice
    // the 10 m before the finish decide.
    if (!Flat(x - 10, out_.track.back().x)) Fail(finishLine_, "the finish needs at least 10 m of flat before it");
  }

  // The whole segment must fit in one steep range. Piece ends are always samples, so no segment
  // straddles the border of a range made from pieces.
  bool Allowed(double a, double b) const {
    for (const FeatureRecord& r : out_.features)
      for (auto [lo, hi] : r.steep)
        if (a >= lo - kEps && b <= hi + kEps) return true;
    return false;
  }

  void CheckSlopes() const {
    for (std::size_t i = 1; i < out_.track.size(); ++i) {
      const GenPoint& a = out_.track[i - 1];
      const GenPoint& b = out_.track[i];
      double deg = Deg((b.y - a.y) / (b.x - a.x));
      if (deg > LevelGenerator::kMaxSlopeDeg + 1e-3 && !Allowed(a.x, b.x))
        throw DescriptionError(fmt::format("the track is {:.1f}° steep between x = {:.2f} and {:.2f}", deg, a.x, b.x));
    }
  }

  void PlaceGroundCoins() {
    for (const GroundCoins& row : ground_)
      for (double x : row.xs) {
        out_.coins.push_back({x, out_.SurfaceY(x) + LevelGenerator::kCoinHeight});
        coinLines_[out_.coins.size() - 1] = row.line;
      }
  }

  // The bike centre's flight from a lip until the wheels would touch the ground again.
  std::vector<GenPoint> Flight(const JumpRequest& j, double& airTime) const {
    double a = j.angle * kPi / 180;
    // The centre sits at right angles to the lip slope, so it starts back from the lip and less
    // than kRideHeight above it.
    GenPoint c{j.lip.x - std::sin(a) * LevelGenerator::kRideHeight, j.lip.y + std::cos(a) * LevelGenerator::kRideHeight};
    double vx = j.speed * std::cos(a), vy = j.speed * std::sin(a);
    std::vector<GenPoint> path;
    const double dt = 0.01;
    for (int step = 0; step < 800; ++step) {
      double t = step * dt;
      GenPoint p{c.x + vx * t, c.y + vy * t - 0.5 * LevelGenerator::kGravity * t * t};
      // Right after take-off the centre is lower than kRideHeight over the lip, which would count
      // as a landing at once; the first 0.05 s are therefore exempt.
      if (t > 0.05 && p.y - LevelGenerator::kRideHeight <= out_.SurfaceY(p.x)) break;
      path.push_back(p);
    }
    airTime = (static_cast<double>(path.size()) - 1) * dt;
    return path;
  }

  void PlaceJumps() {
    for (const JumpRequest& j : jumps_) {
      double airTime = 0;
      std::vector<GenPoint> path = Flight(j, airTime);
      out_.features[j.feature].airTime = airTime;
      // Ten points mean 0.09 s in the air; anything shorter is no jump.
      if (path.size() < 10) Fail(j.line, "a bike would not leave the ground here");
      for (int i = 0; i < j.coins; ++i) {
        // Spreads coins from 15% to 85% of the flight time, clear of lip and landing: three sit at
        // 0.15, 0.5 and 0.85. A single coin takes the middle and avoids dividing by zero.
        double share = j.coins == 1 ? 0.5 : 0.15 + 0.7 * i / (j.coins - 1);
        out_.coins.push_back(path[static_cast<std::size_t>(share * static_cast<double>(path.size() - 1))]);
        coinLines_[out_.coins.size() - 1] = j.line;
      }
      if (j.hint) PlaceHint(j, path);
    }
  }

  // The hint stops the game and asks for the stunt button, which shows only after the rear wheel has been
  // off the ground for 15 physics steps (0.3 s). In the air past that point the button is there to press;
  // on the ground it is not, so "lip" placement needs a panel that can be dismissed by other means.
  void PlaceHint(const JumpRequest& j, const std::vector<GenPoint>& path) {
    if (j.hintAtLip) {
      // The area ends 0.3 m before the lip and reaches from below the ground to 4 m above the lip,
      // so a bike riding up the face passes through it.
      double x = j.lip.x - 2.6;
      double y = out_.SurfaceY(x) - 0.5;
      out_.stuntHint = GenArea{x, y, 2.3, j.lip.y + 4 - y};
      return;
    }
    // Uses a fixed 15 m/s, not the speed of the jump, then rounds up to the next half metre. A lip
    // at x = 100 with 30° gives 104.16, so the area starts at 104.5.
    double x = j.lip.x + 15.0 * std::cos(j.angle * kPi / 180) * 0.32;
    x = std::ceil(x * 2) / 2;
    const double width = 3;
    double ground = out_.SurfaceY(x);
    // Takes the highest ground under the whole width, so that the area's underside clears it by at
    // least 2.2 m at each sampled spot.
    for (double s = x; s <= x + width; s += 0.25) ground = std::max(ground, out_.SurfaceY(s));
    GenArea area{x, ground + 2.2, width, 6};
    bool reached = false;
    for (const GenPoint& p : path)
      if (p.x >= area.x && p.x <= area.x + area.width && p.y >= area.y && p.y <= area.y + area.height) reached = true;
    if (!reached)
      Fail(j.line, fmt::format("a jump at {} m/s does not reach the stunt hint; make the kicker bigger or raise speed=",
                               j.speed));
    out_.stuntHint = area;
  }

  // Applies to scattered props only; those named in the description may stand anywhere on the
  // track.
  bool PropSpot(double x) const {
    if (std::fabs(x - out_.start.x) < 4 || std::fabs(x - out_.finishPoint.x) < 4) return false;
    // Kinds not listed here count as jumps and stay free of props from 2 m before to 1 m after. A
    // new harmless kind has to be added to the list.
    for (const FeatureRecord& r : out_.features)
      if (r.kind != "flat" && r.kind != "hill" && r.kind != "valley" && r.kind != "rise" && r.kind != "drop" &&
          r.kind != "whoops" && r.kind != "finish" && x > r.from - 2 && x < r.to + 1)
        return false;
    // 1.5 m to either side the ground may differ by at most 0.32 m, an average slope of 12°.
    double y = out_.SurfaceY(x), limit = 1.5 * Tan(12);
    return std::fabs(out_.SurfaceY(x - 1.5) - y) <= limit && std::fabs(out_.SurfaceY(x + 1.5) - y) <= limit;
  }

  void PlaceProps() {
    for (const PropRequest& p : propRequests_) {
      if (p.x < out_.track.front().x || p.x > out_.track.back().x) Fail(p.line, "the prop lies off the track");
      out_.props.push_back({p.kind, p.x, out_.SurfaceY(p.x), p.scale});
    }
    if (d_.propSpacing <= 0) return;
    // The level number is mixed in, so levels sharing a seed still get different scatter.
    Rng rng(d_.seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(d_.number));
    std::vector<WeightedKind> palette = Palette(d_.theme);
    double total = 0;
    for (const WeightedKind& k : palette) total += k.weight;
    const double end = out_.track.back().x - 3;
    for (double x = 4 + d_.propSpacing * rng.Uniform(0.2, 0.8); x < end; x += d_.propSpacing * rng.Uniform(0.6, 1.4)) {
      double pick = rng.Uniform(0, total);
      // Kind and scale are drawn before the spot is tested, so a refused spot uses up as many
      // numbers as an accepted one and a change there does not shift the props after it.
      double scale = rng.Uniform(0.8, 1.3);
      if (!PropSpot(x)) continue;
      const char* kind = palette.back().kind;
      for (const WeightedKind& k : palette) {
        // Walks the weights until the pick falls inside one. With weights 5, 3 and 1, a pick of 6
        // passes the first, leaving 1, and selects the second. The last kind is preset in case
        // rounding leaves none.
        if (pick < k.weight) {
          kind = k.kind;
          break;
        }
        pick -= k.weight;
      }
      double rx = std::round(x * 10) / 10;
      // The height is read at the rounded x, so the prop stands on the surface where it is
      // written.
      out_.props.push_back({kind, rx, out_.SurfaceY(rx), std::round(scale * 100) / 100});
    }
    std::sort(out_.props.begin(), out_.props.end(), [](const GenProp& a, const GenProp& b) { return a.x < b.x; });
  }

  void CheckCoins() const {
    for (std::size_t i = 0; i < out_.coins.size(); ++i) {
      GenPoint c = out_.coins[i];
      auto it = coinLines_.find(i);
      int line = it == coinLines_.end() ? 0 : it->second;
      auto fail = [&](const std::string& what) {
        if (line) Fail(line, what);
        throw DescriptionError(what);
      };
      for (std::size_t k = 0; k < i; ++k) {
        double dx = out_.coins[k].x - c.x, dy = out_.coins[k].y - c.y;
        // Compares squared distances; coins closer than 1.2 m are refused, and the error names the
        // line of the later one.
        if (dx * dx + dy * dy < 1.2 * 1.2)
          fail(fmt::format("coins at x = {:.1f} and x = {:.1f} would overlap", out_.coins[k].x, c.x));
      }
      if (c.y < out_.SurfaceY(c.x) + 0.6)
        fail(fmt::format("coin at x = {:.1f} would sit too close to the ground; lower coins= or raise speed=", c.x));
      for (const GenSolid& s : out_.solids) {
        // Both tests are needed: a coin deep inside a large solid can be more than 0.5 m from
        // every edge.
        bool close = InsidePolygon(s.points, c);
        for (std::size_t k = 0; k < s.points.size(); ++k)
          if (DistanceToSegment(c, s.points[k], s.points[(k + 1) % s.points.size()]) < 0.5) close = true;
        if (close) fail(fmt::format("coin at x = {:.1f} would touch a solid", c.x));
      }
    }
  }

  const LevelDescription& d_;
  std::vector<Piece> pieces_;
  // The cursor: end of the profile built so far and start of the next piece.
  double x_ = 0, y_ = 0;
  bool finished_ = false, hinted_ = false;
  int finishLine_ = 0;
  std::vector<JumpRequest> jumps_;
  std::vector<GroundCoins> ground_;
  std::vector<PropRequest> propRequests_;
  // Position in out_.coins to description line, for error messages; valid only until the coins are
  // sorted.
  std::map<std::size_t, int> coinLines_;
  GeneratedLevel out_;
};

}  // namespace

double GeneratedLevel::SurfaceY(double x) const {
  if (track.empty()) return 0;
  if (x <= track.front().x) return track.front().y;
  if (x >= track.back().x) return track.back().y;
  // x lies strictly inside the track here, so the result is neither the first point nor the end,
  // and both neighbours exist. Heights follow the straight segments between samples, not the
  // original curves.
  auto it = std::upper_bound(track.begin(), track.end(), x, [](double v, const GenPoint& p) { return v < p.x; });
  const GenPoint& b = *it;
  const GenPoint& a = *(it - 1);
  return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

double LevelGenerator::BallisticRange(double speed, double angleDeg) {
  // The range peaks at 45°, so up to kMaxLipDeg a steeper lip allows a longer gap. At 14 m/s and
  // 30° it is 17.3 m.
  return speed * speed * std::sin(2 * angleDeg * kPi / 180) / kGravity;
}

std::optional<GeneratedLevel> LevelGenerator::Generate(const LevelDescription& description, std::string& error) {
  try {
    return Builder(description).Build();
  } catch (const DescriptionError& e) {
    error = e.what();
  }
  return std::nullopt;
}

}  // namespace levelgen
