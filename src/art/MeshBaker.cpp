/*
 * Turns a mesh into a picture: Bake resolves the mesh for the picture's pixel size, moves its
 * vertices into pixel coordinates with y flipped, and fills the triangles in index order, so later
 * ones lie over earlier ones.
 */
#include "art/MeshBaker.hpp"

#include <algorithm>
#include <vector>

#include "platform/engine/render/Rasteriser.hpp"

namespace game {

using engine::Color;

namespace {

std::uint64_t bakeCount = 0;

}  // namespace

std::uint64_t MeshBaker::bakes() { return bakeCount; }

engine::Pixmap MeshBaker::Bake(const ShapeMesh& mesh, engine::Rect area, int width, int height) {
  ++bakeCount;
  // Sizes below 1 are raised to 1, so the scales below stay above zero. An empty area or mesh
  // gives this blank picture, and still counts as a bake.
  engine::Pixmap out(std::max(1, width), std::max(1, height));
  if (area.width <= 0 || area.height <= 0 || mesh.empty()) return out;
  const float sx = static_cast<float>(out.width()) / area.width;
  const float sy = static_cast<float>(out.height()) / area.height;
  std::vector<engine::Vertex> verts;
  // Takes the size of one pixel in mesh units, from the average of both scales: an area of 2 x 1
  // on 200 x 100 pixels gives 0.01.
  mesh.Resolve(1.0f / std::max(1e-6f, 0.5f * (sx + sy)), verts);
  // Into picture pixels, y down.
  for (auto& v : verts) v.position = {(v.position.x - area.x) * sx, (area.y + area.height - v.position.y) * sy};

  auto position = [](const engine::Vertex& v) { return v.position; };
  // Blends the corner colours by the pixel's three weights.
  auto shade = [](const engine::Vertex& A, const engine::Vertex& B, const engine::Vertex& C, float w0, float w1,
                  float w2) {
    return Color{A.color.r * w0 + B.color.r * w1 + C.color.r * w2, A.color.g * w0 + B.color.g * w1 + C.color.g * w2,
                 A.color.b * w0 + B.color.b * w1 + C.color.b * w2, A.color.a * w0 + B.color.a * w1 + C.color.a * w2};
  };
  // Half-open, as baked pictures have always been filled: the top-left rule would move thousands of edge
  // pixels of the portraits and bikes.
  const auto& idx = mesh.indices();
  // Leftover indices that do not make a full triangle are ignored.
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
    engine::FillTriangle<engine::EdgeRule::HalfOpen>(out, nullptr, verts[static_cast<std::size_t>(idx[t])],
                                                     verts[static_cast<std::size_t>(idx[t + 1])],
                                                     verts[static_cast<std::size_t>(idx[t + 2])], position, shade);
  return out;
}

}  // namespace game
