#pragma once
// The one ear clipper of the engine. Drawing (render/Triangulator) and colliders
// (physics/detail/ConvexDecomposition) both call it; it lives outside both folders so that physics does not
// depend on render. The two callers differ only where noted in EarClipRules: colliders must keep giving
// exactly the pieces they always gave, or the race plays differently.
#include <span>
#include <vector>

#include "platform/engine/Math.hpp"

namespace engine {

struct EarClipRules {
  // Only reflex corners can lie inside an ear of a simple polygon. Colliders test every corner, so a convex
  // corner touching an ear also blocks it.
  bool reflexCornersOnly = true;
  // After a full round without an ear: give up (colliders fall back to the hull), or else drop corners on a
  // straight line and then clip anyway, so a drawing never has holes.
  bool giveUpWhenStuck = false;
  // The last triangle starts at its first corner in ring order (colliders merge pieces from that rotation),
  // or else at the corner before the cursor, and is left out when flat.
  bool lastInRingOrder = false;
};

enum class EarClipOutcome { Complete, Forced, GaveUp };

// Clips the counter-clockwise ring of indices into `points`; appends index triples (values taken from
// `ring`) to `indices`.
EarClipOutcome ClipEars(std::span<const Vector2> points, std::span<const int> ring, const EarClipRules& rules,
                        std::vector<int>& indices);

}  // namespace engine
