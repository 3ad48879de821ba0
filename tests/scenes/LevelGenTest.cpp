/*
 * Runs the level generator from its text descriptions to finished levels and checks shape, coins,
 * props, stunt hints and error messages. A description goes through ParseLevelDescription, then
 * LevelGenerator::Generate, and LevelJson turns the result into the text that the game's own
 * ParseLevelFile must accept. One test regenerates the shipped levels and compares them with the
 * files in the output directory. The others use short descriptions wrapped by Describe, whose
 * fixed line count and run-up explain the line numbers and x positions they expect.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "LevelDescription.hpp"
#include "LevelGenerator.hpp"
#include "LevelWriter.hpp"
#include "scenes/LevelFile.hpp"

using namespace levelgen;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A file that cannot be opened gives an empty string, which the JSON parse in the shipped-level
// test then discards and reports.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Header and run-up that every small test level shares; `body` is the features after the start flat.
std::string Describe(const std::string& body, const std::string& header = "theme desert\n") {
  return "level 2\nname Test\nprops 0\n" + header + "flat 45\n" + body + "\nflat 20\nfinish 50\n";
}

// Reports a failure and returns an empty level instead of stopping, since a fatal assertion cannot
// be used in a function that returns a value.
GeneratedLevel Generate(const std::string& text) {
  std::string error;
  auto description = ParseLevelDescription(text, error);
  EXPECT_TRUE(description) << error;
  if (!description) return {};
  auto level = LevelGenerator::Generate(*description, error);
  EXPECT_TRUE(level) << error;
  return level ? *level : GeneratedLevel{};
}

// Returns the error of whichever stage refuses the text. The marker "(accepted)" lets a table of
// refusals also hold a shape that must pass.
std::string GenerateError(const std::string& text) {
  std::string error;
  auto description = ParseLevelDescription(text, error);
  if (description && LevelGenerator::Generate(*description, error)) return "(accepted)";
  return error;
}

// Gives the first feature of that kind, or null. The pointer leads into the level's own list, so
// the level must outlive it and stay unchanged.
const FeatureRecord* FindFeature(const GeneratedLevel& level, const std::string& kind) {
  for (const FeatureRecord& f : level.features)
    if (f.kind == kind) return &f;
  return nullptr;
}

// Same structure, numbers equal to the millimetre the files are written with.
bool SameDocument(const nlohmann::json& a, const nlohmann::json& b, std::string& where, const std::string& path = "") {
  if (a.is_number() && b.is_number()) {
    // Numbers are compared before types, so 5 and 5.0 count as equal. The allowance is a little
    // over a millimetre, to absorb rounding in the last written digit.
    if (std::fabs(a.get<double>() - b.get<double>()) <= 0.0015) return true;
  } else if (a.type() == b.type() && a.is_array()) {
    if (a.size() == b.size()) {
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameDocument(a[i], b[i], where, path + "/" + std::to_string(i))) return false;
      return true;
    }
  } else if (a.type() == b.type() && a.is_object()) {
    if (a.size() == b.size()) {
      // With equal sizes, finding each key of a in b is enough to prove that the two have the same
      // keys.
      for (auto it = a.begin(); it != a.end(); ++it)
        if (!b.contains(it.key()) || !SameDocument(it.value(), b[it.key()], where, path + "/" + it.key())) return false;
      return true;
    }
  } else if (a == b) {
    return true;
  }
  where = path.empty() ? "/" : path;
  // The innermost mismatch sets the path, and the callers return at once without touching it, so
  // it names the exact spot, such as /track/3/1.
  return false;
}

TEST(LevelGenShipped, EveryLevelFileIsWhatItsDescriptionGives) {
  const std::filesystem::path descriptions = LEVELGEN_DESCRIPTIONS_DIR, output = LEVELGEN_OUTPUT_DIR;
  std::set<std::string> described;
  // The iteration order is unspecified, which does not matter here because the names are gathered
  // in a sorted set.
  for (const auto& entry : std::filesystem::directory_iterator(descriptions)) {
    if (entry.path().extension() != ".txt") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::string error;
    auto description = ParseLevelDescription(ReadFile(entry.path()), error);
    ASSERT_TRUE(description) << error;
    // The parser sees only text, so the description's origin has to be filled in before
    // generating.
    description->source = "tools/levelgen/levels/" + entry.path().filename().string();
    auto level = LevelGenerator::Generate(*description, error);
    ASSERT_TRUE(level) << error;
    // Padded to two digits: level 3 becomes level03.json. The number comes from the description's
    // content, not from its file name.
    const std::string name = fmt::format("level{:02}.json", level->number);
    described.insert(name);
    // The last argument turns exceptions off, so a bad file gives a discarded value that the next
    // line can report by name.
    auto shipped = nlohmann::json::parse(ReadFile(output / name), nullptr, false);
    ASSERT_FALSE(shipped.is_discarded()) << name << " is missing or broken";
    std::string where;
    EXPECT_TRUE(SameDocument(nlohmann::json::parse(LevelJson(*level)), shipped, where))
        << "assets/levels/" << name << " differs at " << where << "; run levelgen to regenerate it";
  }
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(output))
    if (entry.path().extension() == ".json") files.insert(entry.path().filename().string());
  // Comparing both sets finds a level file without a description as well as the reverse.
  EXPECT_EQ(files, described) << "every level file comes from a description";
  // Keeps the test from passing on two empty directories.
  EXPECT_GE(described.size(), 6u);
}

TEST(LevelGen, OutputIsStableAndReadByTheGame) {
  const std::string text = Describe("hill 1.5 28 coins=3\nflat 20\nkicker 1.2 22 coins=4\nflat 25\ngap 7 1.5 25 coins=5",
                                    "theme jungle\nprops 9\nseed 5\n");
  GeneratedLevel level = Generate(text);
  const std::string once = LevelJson(level);
  // A second run from the same text must give the same characters, scattered props included, so
  // regenerating a level makes no spurious changes.
  EXPECT_EQ(LevelJson(Generate(text)), once);
  std::string error;
  auto parsed = game::ParseLevelFile(once, error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(parsed->number, 2);
  EXPECT_EQ(parsed->theme, game::LevelTheme::jungle);
  // The sum of the three features' coins: 3 + 4 + 5.
  EXPECT_EQ(parsed->coins.size(), 12u);
  EXPECT_FALSE(parsed->props.empty());
  // About every 0.5 m; a sample too close to a corner gives way to it, as a chain wants no tiny edges.
  for (std::size_t i = 1; i < level.track.size(); ++i) {
    // A sample nearer than 0.05 to a corner is dropped, so a step can grow from 0.5 to 0.55 but
    // not shrink below 0.05. The tiny extra term covers floating-point error.
    EXPECT_LE(level.track[i].x - level.track[i - 1].x, 0.55 + 1e-9);
    EXPECT_GE(level.track[i].x - level.track[i - 1].x, 0.05 - 1e-9);
  }
  // The lips are corners of the line, not cut off between two samples.
  for (const FeatureRecord& f : level.features)
    if (f.lip) {
      bool present = std::any_of(level.track.begin(), level.track.end(),
                                 [&](GenPoint p) { return std::fabs(p.x - f.lip->x) < 1e-9 && std::fabs(p.y - f.lip->y) < 1e-9; });
      EXPECT_TRUE(present) << f.kind;
    }
  // One point a line, so a reshaped level reads as a small diff.
  EXPECT_NE(once.find("\n    [0, 0],\n    [0.5, 0],\n"), std::string::npos);
}

TEST(LevelGen, DescriptionErrorsNameTheLine) {
  struct Case {
    std::string text, message;
  };
  // Mistakes within a line carry its number. Something absent from the whole text, such as the
  // level or theme line, has no line to point at.
  const Case cases[] = {
      {"level 1\ntheme desert\nhil 1 2\n", "line 3: unknown command \"hil\""},
      {"level 1\ntheme desert\nflat\n", "line 3: flat needs 1 number; usage: flat LENGTH"},
      {"level 1\ntheme desert\nhill 1 20 coins=3 size=2\n", "line 3: hill has no option \"size\""},
      {"level 1\ntheme desert\nhill 1 20 high\n", "line 3: hill does not understand \"high\""},
      {"level 1\ntheme desert\nkicker 1 20 coins=2 3\n", "line 3: numbers come before options"},
      {"level 1\ntheme desert\nflat 10 coins=2 coins=3\n", "line 3: option \"coins\" given twice"},
      {"level 1\ntheme lava\n", "line 2: theme must be desert, jungle or snow"},
      {"level 0\n", "line 1: level must be a whole number"},
      {"theme desert\nflat 10\n", "no \"level\" line"},
      {"level 1\nflat 10\n", "no \"theme\" line"},
      {"level 1\ntheme snow\n# nothing\n", "no track features"},
      {"level 1\ntheme snow\nprop\n", "line 3: usage: prop KIND"},
  };
  for (const Case& c : cases) EXPECT_NE(GenerateError(c.text).find(c.message), std::string::npos) << GenerateError(c.text);
}

TEST(LevelGen, UnsafeOrUnplayableShapesAreRefused) {
  struct Case {
    std::string text, message;
  };
  // Several rows sit close to a limit. A hill of 4 over 20 reaches 31.0° and is refused, while 3.8
  // over 20 passes. A 30° lip at 14 m/s flies 17.3 m, and 60% of that is 10.4 m, so a gap of 11 is
  // too long. A prop at dx=-80 from x = 45 would stand at -35, before the track begins.
  const Case cases[] = {
      {Describe("hill 4 20"), "line 6: hill is too steep: it reaches 31.0° (at most 30°)"},
      {Describe("hill 3.8 20"), "(accepted)"},
      {Describe("rise 6 10"), "line 6: rise is too steep"},
      {Describe("whoops 3 1 4"), "line 6: whoops is too steep"},
      {Describe("gap 11 1.5 30"), "line 6: a gap of 11 m is longer than 60% of the 17.3 m a bike flies at 14 m/s off a "
                                  "30° lip (at most 10.4 m)"},
      {Describe("gap 8 1.5 26 land=2"), "line 6: gap landing height must lie between 0.3 and 1.5"},
      {Describe("gap 3 1.5 26"), "pit would be shallower than 1 m"},
      {Describe("kicker 1 50"), "line 6: kicker angle must lie between 8 and 40"},
      {Describe("flat 10 coins=20"), "line 6: coins at x = "},
      {Describe("kicker 0.4 10 coins=3 speed=6"), "line 6: coins at x = 49.2 and x = 50.0 would overlap"},
      {Describe("kicker 0.5 12 hint speed=8"), "does not reach the stunt hint"},
      {Describe("kicker 1 20 hint\nflat 20\nkicker 1 20 hint"), "line 8: only one feature may carry the stunt hint"},
      {Describe("woodramp 1 35"), "woodramp angle must lie between 8 and 30"},
      {"level 2\ntheme desert\nflat 100\nfinish 30\n", "line 4: finish run-out must lie between 41 and 500"},
      {"level 2\ntheme desert\nflat 100\nfinish 50\nflat 10\n", "line 5: nothing may follow finish"},
      {"level 2\ntheme desert\nflat 100\n", "does not end with finish"},
      {"level 2\ntheme desert\nflat 30\nhill 1 20\nflat 100\nfinish 50\n", "start needs flat ground"},
      {"level 2\ntheme desert\nstart 5\nflat 100\nfinish 50\n", "start must leave at least 10 m"},
      {"level 2\ntheme desert\nflat 100\nhill 1 20\nfinish 50\n", "line 5: the finish needs at least 10 m of flat"},
      {Describe("prop cactus dx=-80\nflat 40"), "line 6: the prop lies off the track"},
      {"level 2\ntheme desert\nflat 60\nfinish 50\n", "the finish must lie well ahead of the start"},
  };
  for (const Case& c : cases) {
    // Kept in a variable so that a failure can print the description next to the error it really
    // gave.
    std::string error = GenerateError(c.text);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n-> " << error;
  }
}

TEST(LevelGen, AGapIsAPitABikeCanLeaveWithALandingThatFallsAway) {
  GeneratedLevel level = Generate(Describe("gap 8 1.5 26 coins=5"));
  const FeatureRecord* gap = FindFeature(level, "gap");
  ASSERT_NE(gap, nullptr);
  // Fatal, because the lines below read through these optional values.
  ASSERT_TRUE(gap->lip && gap->landing && gap->pitBottom);
  EXPECT_NEAR(gap->landing->x - gap->lip->x, 8, 1e-9);
  EXPECT_NEAR(gap->lip->y, 1.5, 1e-9);
  EXPECT_NEAR(gap->landing->y, 1.2, 1e-9);  // a little under the lip unless told otherwise
  EXPECT_LE(*gap->pitBottom, gap->landing->y - 1.0);
  EXPECT_NEAR(level.SurfaceY(gap->lip->x - 0.2), 1.5 - 0.2 * std::tan(26 * kPi / 180), 1e-6);
  // Only the wall under the lip is steep; it ends on the pit floor, and the far side climbs at 26°.
  ASSERT_EQ(gap->steep.size(), 1u);
  // The steep stretch begins at the lip itself and ends where the surface meets the pit floor.
  EXPECT_NEAR(gap->steep[0].first, gap->lip->x, 1e-9);
  EXPECT_NEAR(level.SurfaceY(gap->steep[0].second), *gap->pitBottom, 1e-6);
  double steepest = 0;
  for (const GenPoint& p : level.track)
    if (p.x > gap->steep[0].second && p.x < gap->landing->x) {
      // The slope is taken backwards over 0.1 m and turned into degrees; the largest one found
      // between wall and landing is the climb out of the pit.
      double slope = (p.y - level.SurfaceY(p.x - 0.1)) / 0.1;
      steepest = std::max(steepest, std::atan(slope) * 180 / kPi);
    }
  EXPECT_NEAR(steepest, LevelGenerator::kPitExitDeg, 0.01);
  // Five metres past the landing, the ground must be at least 0.2 m lower, so the bike comes down
  // on a falling slope.
  EXPECT_LT(level.SurfaceY(gap->landing->x + 5), gap->landing->y - 0.2);
  EXPECT_EQ(gap->coins, 5);
  EXPECT_GT(gap->airTime, 0.8);
}

TEST(LevelGen, JumpCoinsFollowTheArcOfTheJump) {
  GeneratedLevel level = Generate(Describe("kicker 1.4 25 coins=5 speed=14"));
  const FeatureRecord* kicker = FindFeature(level, "kicker");
  ASSERT_TRUE(kicker && kicker->lip);
  ASSERT_EQ(level.coins.size(), 5u);
  const double a = 25 * kPi / 180, v = 14;
  // The bike's centre leaves from above the lip, square to the face.
  const double x0 = kicker->lip->x - std::sin(a) * LevelGenerator::kRideHeight;
  // The centre sits kRideHeight from the face at a right angle to it. On a 25° face that shifts it
  // back by the sine and up by the cosine of the angle.
  const double y0 = kicker->lip->y + std::cos(a) * LevelGenerator::kRideHeight;
  for (const GenPoint& c : level.coins) {
    double dx = c.x - x0;
    // The path of a thrown body: the straight line of the launch angle minus the drop from
    // gravity. At 25° and 14 m/s the top lies about 7.65 m ahead of the launch point and 1.78 m
    // above it.
    double arc = y0 + std::tan(a) * dx - LevelGenerator::kGravity * dx * dx / (2 * v * v * std::cos(a) * std::cos(a));
    EXPECT_NEAR(c.y, arc, 1e-6) << "coin at x = " << c.x;
    EXPECT_GT(c.y, level.SurfaceY(c.x) + 0.6);
  }
  // The middle coin of five is higher than both ends, so the row spans the top of the arc and does
  // not just climb or fall.
  EXPECT_LT(level.coins.front().y, level.coins[2].y);
  EXPECT_LT(level.coins.back().y, level.coins[2].y);
  EXPECT_GT(level.coins.front().x, kicker->lip->x);
}

TEST(LevelGen, GroundCoinsRideAboveTheSurface) {
  GeneratedLevel level = Generate(Describe("hill 2 30 coins=3\nwhoops 4 0.4 5 coins=2\nflat 10 coins=2"));
  // The coins come in feature order: 0 to 2 on the hill, 3 and 4 on the whoops, 5 and 6 on the
  // flat.
  ASSERT_EQ(level.coins.size(), 7u);
  for (const GenPoint& c : level.coins) EXPECT_NEAR(c.y - level.SurfaceY(c.x), LevelGenerator::kCoinHeight, 1e-9);
  // Whoops coins sit over the crests.
  EXPECT_NEAR(level.SurfaceY(level.coins[3].x), 0.4, 1e-6);
  // A crest is 0.4 high, so a surface of 0.4 under the coin means that it hangs over the crest and
  // not over a dip.
  EXPECT_NEAR(level.SurfaceY(level.coins[4].x), 0.4, 1e-6);
}

TEST(LevelGen, BallisticRangeIsTheFlatGroundFormula) {
  // At 45° the sine of the doubled angle is 1, which leaves speed squared over gravity, about
  // 19.98 m.
  EXPECT_NEAR(LevelGenerator::BallisticRange(14, 45), 14.0 * 14.0 / 9.81, 1e-9);
  EXPECT_NEAR(LevelGenerator::BallisticRange(14, 30), 17.30, 0.01);
  // The longest gap allowed is 60% of the range at 14 m/s, whose square is the 196. For a 25° lip
  // that comes to about 9.18 m.
  EXPECT_NEAR(LevelGenerator::MaxGap(25), 0.6 * 196 * std::sin(50 * kPi / 180) / 9.81, 1e-9);
}

TEST(LevelGen, PropsComeFromTheThemeAndStandOnQuietGround) {
  const std::map<std::string, std::set<std::string>> palettes = {
      {"desert", {"cactus", "rock", "sign"}}, {"jungle", {"palm", "fern", "log"}}, {"snow", {"pine", "iceblock", "rock"}}};
  for (const auto& [theme, kinds] : palettes) {
    SCOPED_TRACE(theme);
    // The description mixes plain hills with features that have a lip, joined by long flats, so
    // there is room for props and also ground they must avoid.
    GeneratedLevel level = Generate(
        Describe("hill 1.5 28\nflat 30\ngap 7 1.5 25\nflat 30\nkicker 1.2 22\nflat 40", "theme " + theme + "\nprops 6\n"));
    EXPECT_GT(level.props.size(), 15u);
    for (const GenProp& p : level.props) {
      EXPECT_TRUE(kinds.count(p.kind)) << p.kind;
      // Props stand on the surface itself, not at a fixed height.
      EXPECT_NEAR(p.y, level.SurfaceY(p.x), 1e-9);
      EXPECT_GE(p.scale, 0.8);
      EXPECT_LE(p.scale, 1.3);
      // Features with a lip are jumps; their whole stretch must stay free of scattered props. A
      // hill has none and is not checked.
      for (const FeatureRecord& f : level.features)
        if (f.lip) {
          EXPECT_FALSE(p.x > f.from && p.x < f.to) << p.kind << " at " << p.x << " inside a " << f.kind;
        }
    }
  }
  GeneratedLevel placed = Generate(Describe("prop sign dx=5 scale=1.5\nflat 10"));
  // Describe asks for no scattered props, so the single one left is the one placed by hand. It
  // stands at 45 + 5 = 50.
  ASSERT_EQ(placed.props.size(), 1u);
  EXPECT_EQ(placed.props[0].kind, "sign");
  EXPECT_DOUBLE_EQ(placed.props[0].x, 50);
  EXPECT_DOUBLE_EQ(placed.props[0].scale, 1.5);
}

TEST(LevelGen, TheStuntHintWaitsUntilTheStuntButtonShows) {
  GeneratedLevel level = Generate(Describe("kicker 1.2 20 hint", "theme desert\ntutorial\nspeed 12\n"));
  const FeatureRecord* kicker = FindFeature(level, "kicker");
  ASSERT_TRUE(kicker && kicker->lip && level.stuntHint);
  EXPECT_TRUE(level.tutorialAccelerate);
  // Copied after the assertion above has shown that the hint exists. The bound below works out to
  // about 4.23 m past the lip: 15 times the cosine of 20° times 0.3.
  const GenArea hint = *level.stuntHint;
  // 15 physics steps of 0.02 s in the air at the level's top speed.
  EXPECT_GE(hint.x - kicker->lip->x, 15 * std::cos(20 * kPi / 180) * 0.3);
  // Both ends are measured, because the ground behind a kicker slopes and a height that clears one
  // end could be too low at the other.
  EXPECT_GE(hint.y, level.SurfaceY(hint.x) + 2);
  EXPECT_GE(hint.y, level.SurfaceY(hint.x + hint.width) + 2);

  // With hint=lip the area belongs on the ramp instead: it ends no later than the lip, starts less
  // than 3 m before it, and its y is at or below the surface, within reach of a bike that is still
  // on the ground.
  GeneratedLevel atLip = Generate(Describe("kicker 1.2 20 hint=lip", "theme desert\ntutorial\n"));
  ASSERT_TRUE(atLip.stuntHint);
  const FeatureRecord* lipKicker = FindFeature(atLip, "kicker");
  EXPECT_LE(atLip.stuntHint->x + atLip.stuntHint->width, lipKicker->lip->x);
  EXPECT_GT(atLip.stuntHint->x, lipKicker->lip->x - 3);
  EXPECT_LE(atLip.stuntHint->y, atLip.SurfaceY(atLip.stuntHint->x));

  // Without the hint option, a kicker leaves the level with no hint area.
  EXPECT_FALSE(Generate(Describe("kicker 1.2 20")).stuntHint);
}

TEST(LevelGen, AWoodRampIsAConvexSolidStandingOnFlatGround) {
  for (const char* theme : {"desert", "snow"}) {
    SCOPED_TRACE(theme);
    GeneratedLevel level = Generate(Describe("woodramp 1 20 coins=3", std::string("theme ") + theme + "\n"));
    ASSERT_EQ(level.solids.size(), 1u);
    const GenSolid& ramp = level.solids[0];
    // The look follows the theme when the description does not name one.
    EXPECT_EQ(ramp.look, std::string(theme) == "snow" ? "ice" : "ramp");
    ASSERT_GE(ramp.points.size(), 3u);
    // The indices wrap around, so the last corners are tested together with the first.
    for (std::size_t i = 0; i < ramp.points.size(); ++i) {
      GenPoint a = ramp.points[i], b = ramp.points[(i + 1) % ramp.points.size()],
               c = ramp.points[(i + 2) % ramp.points.size()];
      // The cross product of two consecutive edges is positive for a left turn. For edges (1, 0)
      // and (0, 1) it is 1; a dent or a clockwise order would make it zero or less.
      EXPECT_GT((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), 0) << "corner " << i;  // convex, CCW
    }
    double lowest = 1e9, highest = -1e9;
    // Collects the lowest and highest corner in one pass; the top must equal the described height
    // of 1.
    for (const GenPoint& p : ramp.points) lowest = std::min(lowest, p.y), highest = std::max(highest, p.y);
    EXPECT_LT(lowest, 0);  // sunk into the ground, so no edge for a wheel to catch
    EXPECT_NEAR(highest, 1, 1e-9);
    // The ramp is a solid laid on the track, so the track line under it stays at exactly 0.
    for (const GenPoint& p : level.track) EXPECT_EQ(p.y, 0) << "x = " << p.x;
    const FeatureRecord* feature = FindFeature(level, "woodramp");
    ASSERT_TRUE(feature && feature->lip);
    EXPECT_EQ(feature->steep.size(), 1u);  // its back
    EXPECT_EQ(feature->coins, 3);
  }
  // A look outside the known ones must be refused by name, not replaced with the default.
  EXPECT_NE(GenerateError(Describe("woodramp 1 20 look=glass")).find("look must be"), std::string::npos);
}

}  // namespace
