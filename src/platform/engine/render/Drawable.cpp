#include "platform/engine/render/Drawable.hpp"

namespace engine {
namespace {

std::vector<Drawable*>& Registry() {
  static std::vector<Drawable*> drawables;
  return drawables;
}
std::uint64_t nextCreation = 1;

}  // namespace

// Registered for the whole life rather than in OnEnable, so subclasses that override OnEnable need not
// remember to call up; the renderer skips the disabled ones.
Drawable::Drawable(DrawSpace space) : space_(space), creation_(nextCreation++) {
  if (space_ == DrawSpace::World) {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
  }
}

Drawable::~Drawable() {
  auto& r = Registry();
  if (registryIndex_ < r.size() && r[registryIndex_] == this) {
    r[registryIndex_] = r.back();
    r[registryIndex_]->registryIndex_ = registryIndex_;
    r.pop_back();
  }
}

const std::vector<Drawable*>& Drawable::WorldDrawables() { return Registry(); }

}  // namespace engine
