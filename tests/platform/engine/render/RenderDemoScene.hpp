#pragma once
// A small desert scene drawn with every part of the render layer: sky, parallax dunes, a textured track
// with an edge strip, props, a bike, a coin, dirt spray and an interface panel over it. For screenshots.
#include <memory>

#include "platform/engine/Scene.hpp"
#include "platform/engine/render/ScreenLayer.hpp"

namespace rendertest {

// Builds the world into the scene and returns the interface layer (it lives as long as the caller keeps it).
std::unique_ptr<engine::ScreenLayer> BuildRenderDemoScene(engine::Scene& scene);

}  // namespace rendertest
