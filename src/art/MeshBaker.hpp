#pragma once
// Rasterises a ShapeMesh into a picture, for small detailed parts (wheels) that are cheaper to draw as one
// textured quad than as hundreds of triangles. The mesh's soft fringes are resolved at the picture's own
// pixel size, so the picture comes out anti-aliased.
#include <cstdint>

#include "art/ShapeMesh.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/render/Pixmap.hpp"

namespace game {

class MeshBaker {
 public:
  // The part `area` of the mesh's space (y up) onto a width x height picture, transparent elsewhere.
  static engine::Pixmap Bake(const ShapeMesh& mesh, engine::Rect area, int width, int height);
  // Pictures baked since the start of the run.
  static std::uint64_t bakes();
};

}  // namespace game
