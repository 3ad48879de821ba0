#pragma once
// Which SDL renderer a window draws with. SDL prefers OpenGL, but where OpenGL is itself a software rasteriser
// (Mesa's llvmpipe, softpipe, swrast) SDL's own software renderer costs a fraction of the CPU, so `Auto`
// takes that there and the GPU renderer everywhere else. Headless drawing always uses a software surface.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class RendererOption { Auto, Software, OpenGL };

struct RendererPick {
  bool software = false;
  std::string reason;  // for the log: why this one
};

// `glRenderer` is OpenGL's GL_RENDERER string, empty when OpenGL could not be asked.
RendererPick PickRenderer(RendererOption option, std::string_view glRenderer);
bool IsSoftwareRasteriser(std::string_view glRenderer);
// "auto", "software" or "opengl"; anything else is nothing.
std::optional<RendererOption> ParseRendererOption(std::string_view name);

// What windows made from now on use (the command line's --renderer).
void SetRendererOption(RendererOption option);
RendererOption GetRendererOption();

// Asks OpenGL for GL_RENDERER: this program started again (it answers before its main runs) opens a tiny
// hidden window with its own context, so the driver never loads into this process. Empty when there is no
// OpenGL or no answer within a few seconds.
std::string QueryGlRenderer();

}  // namespace engine
