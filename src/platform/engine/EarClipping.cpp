/*
 * Cuts a ring of corners into triangles by keeping the ring as a linked list of positions and
 * unlinking a corner once its triangle has been emitted. The cursor moves on after a corner that
 * is no ear, and a count of misses in a row tells when a full round has found nothing. The rules
 * then decide whether to give up or to relax what may be clipped.
 */
#include "platform/engine/EarClipping.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Repeated positions in a ring would otherwise block the ears that touch them; a point on an
  // edge still blocks.
  if (p == a || p == b || p == c) return false;
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

EarClipOutcome ClipEars(std::span<const Vector2> points, std::span<const int> ring, const EarClipRules& rules,
                        std::vector<int>& indices) {
  const int m = static_cast<int>(ring.size());
  if (m < 3) return EarClipOutcome::GaveUp;
  auto at = [](auto& v, int k) -> auto& { return v[static_cast<std::size_t>(k)]; };
  auto P = [&](int k) { return points[static_cast<std::size_t>(at(ring, k))]; };
  auto emit = [&](int a, int b, int c) { indices.insert(indices.end(), {at(ring, a), at(ring, b), at(ring, c)}); };
  std::vector<int> prev(static_cast<std::size_t>(m)), next(static_cast<std::size_t>(m));
  for (int k = 0; k < m; ++k) {
    at(prev, k) = (k + m - 1) % m;
    at(next, k) = (k + 1) % m;
  }
  std::vector<char> reflex(static_cast<std::size_t>(m));
  // Zero counts as reflex, so corners on a straight line are still tested as blockers.
  auto updateReflex = [&](int k) { at(reflex, k) = Cross(P(at(prev, k)), P(k), P(at(next, k))) <= 0; };
  for (int k = 0; k < m; ++k) updateReflex(k);

  EarClipOutcome outcome = EarClipOutcome::Complete;
  int remaining = m;
  int cur = 0;
  int misses = 0;
  while (remaining > 3) {
    if (rules.giveUpWhenStuck && misses > remaining) return EarClipOutcome::GaveUp;
    const int a = at(prev, cur), c = at(next, cur);
    const Vector2 pa = P(a), pb = P(cur), pc = P(c);
    const float cross = Cross(pa, pb, pc);
    bool ear = false;
    if (cross > 0) {
      ear = true;
      for (int k = at(next, c); k != a; k = at(next, k)) {
        if ((at(reflex, k) || !rules.reflexCornersOnly) && InTriangle(P(k), pa, pb, pc)) {
          ear = false;
          break;
        }
      }
    }
    // A corner on a straight line between its neighbours is dropped without a triangle, but only once no
    // real ear is left, so straight runs do not leave gaps.
    const bool stuck = !rules.giveUpWhenStuck && misses >= remaining;
    const bool dropCollinear = stuck && std::fabs(cross) <= 1e-9f * (1.0f + (pc - pa).sqrMagnitude());
    // With 5 corners left, straight corners may be dropped from 5 misses on and clipping is forced
    // from 10, so a whole round of dropping comes first.
    const bool force = stuck && misses >= 2 * remaining;  // self-intersecting: clip anyway, report it
    if (ear || dropCollinear || force) {
      if (ear || force) emit(a, cur, c);
      if (force && !ear) outcome = EarClipOutcome::Forced;
      at(next, a) = c;
      at(prev, c) = a;
      --remaining;
      // Cutting a corner changes the angle at its two neighbours and nowhere else.
      updateReflex(a);
      updateReflex(c);
      cur = c;
      misses = 0;
    } else {
      cur = at(next, cur);
      ++misses;
    }
  }
  const int a = at(prev, cur), c = at(next, cur);
  if (rules.lastInRingOrder) {
    int first = std::min({a, cur, c});
    emit(first, at(next, first), at(next, at(next, first)));
  } else if (Cross(P(a), P(cur), P(c)) != 0) {
    emit(a, cur, c);
  }
  return outcome;
}

}  // namespace engine
