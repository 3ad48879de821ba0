#include "platform/engine/render/RendererChoice.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

RendererOption chosen = RendererOption::Auto;

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view glRenderer) {
  const std::string name = Lower(glRenderer);
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

RendererPick PickRenderer(RendererOption option, std::string_view glRenderer) {
  switch (option) {
    case RendererOption::Software:
      return {true, "asked for"};
    case RendererOption::OpenGL:
      return {false, "asked for"};
    case RendererOption::Auto:
      break;
  }
  if (glRenderer.empty()) return {true, "no OpenGL"};
  if (IsSoftwareRasteriser(glRenderer))
    return {true, "OpenGL is " + std::string(glRenderer) + ", a software rasteriser"};
  return {false, "OpenGL is " + std::string(glRenderer)};
}

std::optional<RendererOption> ParseRendererOption(std::string_view name) {
  const std::string n = Lower(name);
  if (n == "auto") return RendererOption::Auto;
  if (n == "software") return RendererOption::Software;
  if (n == "opengl") return RendererOption::OpenGL;
  return std::nullopt;
}

void SetRendererOption(RendererOption option) { chosen = option; }
RendererOption GetRendererOption() { return chosen; }

std::string QueryGlRenderer() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return {};
  std::string name;
  if (SDL_GLContext gl = SDL_GL_CreateContext(probe)) {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
      if (const unsigned char* s = get(kGlRenderer)) name = reinterpret_cast<const char*>(s);
    SDL_GL_DeleteContext(gl);
  }
  SDL_DestroyWindow(probe);
  return name;
}

}  // namespace engine
