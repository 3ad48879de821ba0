#include "platform/engine/render/Window.hpp"

#include <SDL.h>

#include <stdexcept>

#include "platform/engine/Application.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/services/banners/AppStateNotifier.hpp"

namespace engine {
namespace {

Window* current = nullptr;

}  // namespace

Window::Window(WindowSettings settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("video system unavailable: ") + SDL_GetError());
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, settings.width), std::max(1, settings.height), flags);
  if (!window_) {
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("window could not be created: " + error);
  }
  SDL_SetWindowMinimumSize(window_, 320, 180);
  current = this;
  Application::SetFullScreenState(settings.fullScreen);
  Application::SetFullScreenHook([this](bool fullScreen) { SetFullScreen(fullScreen); });
  Application::SetClipboardHook([](const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) Log::Warning("Clipboard: {}", SDL_GetError());
  });
  UpdateScreenSize();
  engine_ = Engine::TryGet();
  if (engine_) engine_->AddModule(this);
}

Window::~Window() {
  if (engine_ && Engine::TryGet() == engine_) engine_->RemoveModule(this);
  Application::SetFullScreenHook(nullptr);
  Application::SetClipboardHook(nullptr);
  if (current == this) current = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Window* Window::TryGet() { return current; }

Window::ListenerId Window::AddEventListener(EventListener listener) {
  ListenerId id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Window::RemoveEventListener(ListenerId id) {
  // Cleared rather than erased: this may run from inside a listener while events are handed out.
  for (auto& [lid, fn] : listeners_)
    if (lid == id) fn = nullptr;
}

void Window::BeginFrame() { PollEvents(); }

int Window::PollEvents() {
  int count = 0;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    ++count;
    switch (event.type) {
      case SDL_QUIT:
        Application::Quit();
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_RESTORED:
            UpdateScreenSize();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            AppStateNotifier::Notify(AppState::Foreground);
            if (Engine* engine = Engine::TryGet()) engine->BroadcastApplicationPause(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            AppStateNotifier::Notify(AppState::Background);
            if (Engine* engine = Engine::TryGet()) engine->BroadcastApplicationPause(true);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
      if (!listeners_[i].second) continue;
      try {
        auto fn = listeners_[i].second;  // a listener may add listeners and move the vector
        fn(event);
      } catch (const std::exception& e) {
        Log::Exception(e, "window event listener");
      }
    }
  }
  std::erase_if(listeners_, [](auto& l) { return !l.second; });
  return count;
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  return std::max(1, w);
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  return std::max(1, h);
}

void Window::UpdateScreenSize() { Application::SetScreenSize(drawableWidth(), drawableHeight()); }

void Window::SetFullScreen(bool fullScreen) {
  if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("Full screen could not be switched: {}", SDL_GetError());
    return;
  }
  Application::SetFullScreenState(fullScreen);
  UpdateScreenSize();
}

bool Window::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

}  // namespace engine
