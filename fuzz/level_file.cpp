// Level files sit in the asset folder where anyone can edit or damage them: any text either gives a level the
// race can be built on or is refused with a reason.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.hpp"
#include "scenes/LevelFile.hpp"

namespace {

bool Finite(engine::Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// An empty list passes, so where points are required the caller checks the size as well.
bool AllFinite(const std::vector<engine::Vector2>& points) {
  for (engine::Vector2 p : points)
    if (!Finite(p)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<game::LevelFile> level = game::ParseLevelFile(text, error);
  if (!level) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  // Parse must keep the level number in 1 to 9999; 0 and 10000 both have to be refused, not
  // clamped later.
  FUZZ_CHECK(level->number >= 1 && level->number <= 9999);
  FUZZ_CHECK(level->version >= 1);
  const auto& track = level->track;
  FUZZ_CHECK(track.size() >= 2 && AllFinite(track));
  // Strictly rising x rules out vertical, backward and repeated points, so each x on the track has
  // one height and no segment has zero width to divide by.
  for (std::size_t i = 1; i < track.size(); ++i) FUZZ_CHECK(track[i].x > track[i - 1].x);
  FUZZ_CHECK(level->length() > 0 && std::isfinite(level->length()));
  // Three points are the fewest that can enclose an area.
  for (const game::LevelSolid& solid : level->solids) FUZZ_CHECK(solid.points.size() >= 3 && AllFinite(solid.points));
  for (const game::LevelProp& prop : level->props)
    FUZZ_CHECK(Finite(prop.position) && std::isfinite(prop.scale) && prop.scale > 0);
  FUZZ_CHECK(AllFinite(level->coins));
  FUZZ_CHECK(Finite(level->start) && Finite(level->finishPoint) && Finite(level->finishCamera));
  // The start may lie exactly on the first track point and the finish exactly on the last, but the
  // finish must be strictly to the right of the start.
  FUZZ_CHECK(level->start.x >= track.front().x && level->finishPoint.x > level->start.x &&
             level->finishPoint.x <= track.back().x);
  const game::LevelArea& finish = level->finishArea;
  // A NaN width or height fails the comparison with 0, so only the position needs a separate
  // finite check.
  FUZZ_CHECK(std::isfinite(finish.x) && std::isfinite(finish.y) && finish.width > 0 && finish.height > 0);
  if (level->stuntHint) FUZZ_CHECK(level->stuntHint->width > 0 && level->stuntHint->height > 0);

  // The ground height is read all along the track and beyond its ends.
  FUZZ_CHECK(std::isfinite(level->SurfaceY(level->start.x)) && std::isfinite(level->SurfaceY(level->finishPoint.x)));
  // Beyond either end the ground stays level at the height of the nearest end point, and it must
  // match exactly, without tolerance.
  FUZZ_CHECK(level->SurfaceY(track.front().x - 1) == track.front().y);
  FUZZ_CHECK(level->SurfaceY(track.back().x + 1) == track.back().y);
  for (std::size_t i = 1; i < track.size(); ++i) {
    // Half the width is added to the left end because the sum of two large x values of the same
    // sign could overflow a float.
    float y = level->SurfaceY(track[i - 1].x + (track[i].x - track[i - 1].x) / 2);
    // The height halfway must lie between the two end heights. The tolerance grows with the height
    // to allow for float rounding: about 0.001 near y = 0 and about 1 near y = 1000.
    FUZZ_CHECK(std::isfinite(y) && y >= std::fmin(track[i - 1].y, track[i].y) - 1e-3f * (1 + std::fabs(y)) &&
               y <= std::fmax(track[i - 1].y, track[i].y) + 1e-3f * (1 + std::fabs(y)));
  }
  return 0;
}
