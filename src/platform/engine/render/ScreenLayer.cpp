/*
 * Keeps one shared list of live layers: a layer appends itself when constructed, taking the next
 * creation number, and its destructor removes it again.
 */
#include "platform/engine/render/ScreenLayer.hpp"

#include <algorithm>

namespace engine {
namespace {

std::vector<ScreenLayer*>& Layers() {
  static std::vector<ScreenLayer*> layers;
  return layers;
}
std::uint64_t nextLayer = 1;

}  // namespace

ScreenLayer::ScreenLayer() : creation_(nextLayer++) { Layers().push_back(this); }

ScreenLayer::~ScreenLayer() { std::erase(Layers(), this); }

const std::vector<ScreenLayer*>& ScreenLayer::All() { return Layers(); }

}  // namespace engine
