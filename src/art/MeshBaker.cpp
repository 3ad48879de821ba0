#include "art/MeshBaker.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

float Edge(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

std::uint64_t bakeCount = 0;

}  // namespace

std::uint64_t MeshBaker::bakes() { return bakeCount; }

engine::Pixmap MeshBaker::Bake(const ShapeMesh& mesh, engine::Rect area, int width, int height) {
  ++bakeCount;
  engine::Pixmap out(std::max(1, width), std::max(1, height));
  if (area.width <= 0 || area.height <= 0 || mesh.empty()) return out;
  const float sx = static_cast<float>(out.width()) / area.width;
  const float sy = static_cast<float>(out.height()) / area.height;
  std::vector<engine::Vertex> verts;
  mesh.Resolve(1.0f / std::max(1e-6f, 0.5f * (sx + sy)), verts);
  // Into picture pixels, y down.
  for (auto& v : verts) v.position = {(v.position.x - area.x) * sx, (area.y + area.height - v.position.y) * sy};

  const auto& idx = mesh.indices();
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const auto& A = verts[static_cast<std::size_t>(idx[t])];
    const auto& B = verts[static_cast<std::size_t>(idx[t + 1])];
    const auto& C = verts[static_cast<std::size_t>(idx[t + 2])];
    const float area2 = Edge(A.position, B.position, C.position);
    if (std::fabs(area2) < 1e-9f) continue;
    const float x0 = std::min({A.position.x, B.position.x, C.position.x});
    const float x1 = std::max({A.position.x, B.position.x, C.position.x});
    const float y0 = std::min({A.position.y, B.position.y, C.position.y});
    const float y1 = std::max({A.position.y, B.position.y, C.position.y});
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int ix1 = std::min(out.width() - 1, static_cast<int>(std::ceil(x1)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int iy1 = std::min(out.height() - 1, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y) {
      for (int x = ix0; x <= ix1; ++x) {
        const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        float w0 = Edge(B.position, C.position, p) / area2;
        float w1 = Edge(C.position, A.position, p) / area2;
        float w2 = 1.0f - w0 - w1;
        // Half-open on shared edges so neighbouring triangles do not blend a pixel twice.
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        if ((w0 == 0 && area2 < 0) || (w1 == 0 && area2 < 0)) continue;
        Color c{A.color.r * w0 + B.color.r * w1 + C.color.r * w2, A.color.g * w0 + B.color.g * w1 + C.color.g * w2,
                A.color.b * w0 + B.color.b * w1 + C.color.b * w2, A.color.a * w0 + B.color.a * w1 + C.color.a * w2};
        out.BlendPixel(x, y, c);
      }
    }
  }
  return out;
}

}  // namespace game
