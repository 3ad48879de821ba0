#include "platform/engine/render/RendererChoice.hpp"

#include <SDL.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace engine {
namespace {

RendererOption chosen = RendererOption::Auto;
constexpr const char* kProbeVariable = "DIRTLINE_GL_PROBE";

// The probing process: GL_RENDERER on its standard output from a tiny hidden window's own context.
std::string AskOpenGl() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
  std::string name;
  if (SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
    if (SDL_GLContext gl = SDL_GL_CreateContext(probe)) {
      using GetString = const unsigned char* (*)(unsigned int);
      constexpr unsigned int kGlRenderer = 0x1F01;
      if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
        if (const unsigned char* s = get(kGlRenderer)) name = reinterpret_cast<const char*>(s);
      SDL_GL_DeleteContext(gl);
    }
    SDL_DestroyWindow(probe);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return name;
}

// Started as the probe (by QueryGlRenderer), the program answers before anything of it runs, whichever
// program it is.
[[maybe_unused]] const bool probeAnswered = [] {
  if (!std::getenv(kProbeVariable)) return false;
  const std::string name = AskOpenGl();
  std::fwrite(name.data(), 1, name.size(), stdout);
  std::fflush(stdout);
  std::_Exit(0);
}();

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
  // Asked in a process of its own: starting Mesa's software OpenGL costs tens of megabytes and a second of CPU
  // that would otherwise stay with the game.
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back(std::string(kProbeVariable) + "=1");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char self[] = "/proc/self/exe";
  char* argv[] = {self, nullptr};
  pid_t child = 0;
  const bool spawned = posix_spawn(&child, self, &actions, nullptr, argv, envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string name;
  if (spawned) {
    // A driver that hangs must not hold the game: a few seconds, then it goes without an answer.
    pollfd p{out[0], POLLIN, 0};
    char buffer[256];
    bool answered = false;  // the probe closed its output: it is done
    for (int waited = 0; waited < 5000 && name.size() <= 4096;) {
      const int ready = poll(&p, 1, 100);
      if (ready < 0) break;
      if (ready == 0) {
        waited += 100;
        continue;
      }
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) {
        answered = n == 0;
        break;
      }
      name.append(buffer, static_cast<std::size_t>(n));
    }
    if (!answered) {
      kill(child, SIGKILL);
      name.clear();
    }
    waitpid(child, nullptr, 0);
  }
  close(out[0]);
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  return name;
}

}  // namespace engine
