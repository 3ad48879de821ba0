/*
 * Opens the SDL window, pumps its events and remembers where it stands. PollEvents lets the window
 * react to an event first, then passes it to the listeners, except for the full-screen keys.
 * Moves, resizes and mode switches go through NotePlace, which updates the known place and marks
 * it dirty; BeginFrame writes it to the place file once it has settled, and the destructor writes
 * it at close. Application receives the pixel size and full-screen state, and calls back through
 * hooks that last as long as the window.
 */
#include "platform/engine/render/Window.hpp"

#include <SDL.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Application.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/FileWrite.hpp"
#include "platform/engine/Log.hpp"
#include "platform/services/banners/AppStateNotifier.hpp"

namespace engine {
namespace {

// The most recently constructed window, not owned.
Window* current = nullptr;

// A moved or resized window settles before its place is written, so a drag writes once.
constexpr unsigned long long kPlaceSettleMs = 500;

std::vector<DisplayArea> ConnectedDisplays() {
  std::vector<DisplayArea> displays;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect b{}, u{};
    // A display whose bounds cannot be read is left out, so positions in the result may not match
    // SDL's display indices.
    if (SDL_GetDisplayBounds(i, &b) != 0) continue;
    if (SDL_GetDisplayUsableBounds(i, &u) != 0) u = b;
    displays.push_back({{b.x, b.y, b.w, b.h}, {u.x, u.y, u.w, u.h}});
  }
  return displays;
}

std::optional<WindowPlace> ReadPlace(const std::string& file) {
  // No name and no file both quietly mean no saved place; only a file that is there but cannot be
  // parsed is logged.
  if (file.empty()) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  auto place = ParseWindowPlace(text.str());
  if (!place) Log::Warning("Window place in {} is not readable; the window is fitted to the desktop", file);
  return place;
}

WindowPlace OpeningPlace(const WindowSettings& settings) {
  const std::vector<DisplayArea> displays = ConnectedDisplays();
  // An explicit size wins and the saved place is not read. It is centred in the first display's
  // usable area: 1280 x 720 in 1920 x 1040 at the origin opens at 320, 160.
  if (settings.width > 0 && settings.height > 0) {
    const PixelBox usable = displays.empty() ? PixelBox{0, 0, settings.width, settings.height} : displays[0].usable;
    return {{usable.x + (usable.width - settings.width) / 2, usable.y + (usable.height - settings.height) / 2,
             settings.width, settings.height},
            0,
            settings.fullScreen};
  }
  WindowPlace place = ChooseWindowPlace(ReadPlace(settings.placeFile), displays, 0);
  // Either the saved place or the settings can ask for full screen; a false setting does not
  // override a saved true.
  place.fullScreen = place.fullScreen || settings.fullScreen;
  return place;
}

}  // namespace

Window::Window(WindowSettings settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("video system unavailable: ") + SDL_GetError());
  placeFile_ = settings.placeFile;
  place_ = OpeningPlace(settings);
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (place_.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(settings.title.c_str(), place_.rect.x, place_.rect.y, std::max(1, place_.rect.width),
                             std::max(1, place_.rect.height), flags);
  if (!window_) {
    // The message is copied before the subsystem quits, as later SDL calls may change it. The quit
    // is done by hand because a constructor that throws never reaches its destructor.
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("window could not be created: " + error);
  }
  SDL_SetWindowMinimumSize(window_, 320, 180);
  current = this;
  Application::SetFullScreenState(place_.fullScreen);
  // The system may not grant the exact place asked for, so the real one is read back.
  NotePlace();
  // The hook captures this, so the destructor has to clear it before the window goes.
  Application::SetFullScreenHook([this](bool fullScreen) { SetFullScreen(fullScreen); });
  Application::SetClipboardHook([](const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) Log::Warning("Clipboard: {}", SDL_GetError());
  });
  UpdateScreenSize();
  engine_ = Engine::TryGet();
  if (engine_) engine_->AddModule(this);
}

Window::~Window() {
  if (window_) {
    // Has to run while the SDL window still exists, because the place is read from it.
    NotePlace();
    placeDirty_ = true;  // closing always leaves the file as the window is
    SavePlace();
  }
  // The engine may have been destroyed or replaced since construction, so the stored pointer is
  // used only if it is still the current engine.
  if (engine_ && Engine::TryGet() == engine_) engine_->RemoveModule(this);
  Application::SetFullScreenHook(nullptr);
  Application::SetClipboardHook(nullptr);
  // A window made later may have taken over `current`, and must keep it.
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

void Window::BeginFrame() {
  PollEvents();
  // Each noted change restarts the wait: changes at 1000 and 1200 ms are written by the first
  // frame at or after 1700 ms.
  if (placeDirty_ && SDL_GetTicks64() - placeChangedAt_ >= kPlaceSettleMs) SavePlace();
}

void Window::NotePlace() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  WindowPlace now = place_;
  now.fullScreen = full;
  // SDL returns a negative index on failure, which becomes display 0.
  now.display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  if (!full) {
    // While full screen the window keeps the windowed size and place it goes back to.
    SDL_GetWindowPosition(window_, &now.rect.x, &now.rect.y);
    SDL_GetWindowSize(window_, &now.rect.width, &now.rect.height);
  }
  // Several SDL events can report one change; an unchanged place must not restart the settle time
  // or cause a write.
  if (now == place_) return;
  place_ = now;
  placeDirty_ = true;
  placeChangedAt_ = SDL_GetTicks64();
}

void Window::SavePlace() {
  if (!placeDirty_ || placeFile_.empty()) return;
  // Cleared before writing, so a failed write is logged once and not tried again on every frame.
  placeDirty_ = false;
  if (auto failure = WriteWholeFile(placeFile_, WindowPlaceText(place_)))
    Log::Warning("Window place could not be kept in {}: {}", placeFile_, *failure);
}

bool Window::TogglesFullScreen(const SDL_Event& event) const {
  // Releases match as well as presses, so listeners do not see F11 come up without having seen it
  // go down. Enter counts only while Alt is held, which leaves plain Enter to the listeners.
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
  const SDL_Keycode key = event.key.keysym.sym;
  if (key == SDLK_F11) return true;
  return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0;
}

int Window::PollEvents() {
  int count = 0;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    ++count;
    // Runs before the listeners, so the screen size is already up to date when they receive a
    // resize.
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
            NotePlace();
            break;
          case SDL_WINDOWEVENT_MOVED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            NotePlace();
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
    // The switch is the window's own: the game never sees these keys.
    if (TogglesFullScreen(event)) {
      // Held keys send repeats, which would flip the mode back and forth. Repeats and releases are
      // still swallowed by the continue.
      if (event.type == SDL_KEYDOWN && !event.key.repeat) Application::SetFullScreen(!fullScreen());
      continue;
    }
    // Goes by index and rereads the size, because a listener may add others; those added during an
    // event receive that same event.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
      if (!listeners_[i].second) continue;
      try {
        auto fn = listeners_[i].second;  // a listener may add listeners and move the vector
        fn(event);
      } catch (const std::exception& e) {
        // One failing listener does not keep the event from the rest.
        Log::Exception(e, "window event listener");
      }
    }
  }
  // Slots cleared by RemoveEventListener are erased only here, after the loops that index into the
  // vector.
  std::erase_if(listeners_, [](auto& l) { return !l.second; });
  return count;
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  // At least 1, even if the query leaves zero, so callers can divide by the size.
  return std::max(1, w);
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  return std::max(1, h);
}

void Window::UpdateScreenSize() { Application::SetScreenSize(drawableWidth(), drawableHeight()); }

void Window::SetFullScreen(bool fullScreen) {
  // On failure the state told to Application stays as it was, matching the unchanged window.
  if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("Full screen could not be switched: {}", SDL_GetError());
    return;
  }
  Application::SetFullScreenState(fullScreen);
  UpdateScreenSize();
  NotePlace();
}

bool Window::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

bool Window::Resize(int width, int height, std::string* why) {
  if (fullScreen()) {
    if (why) *why = "the window is full screen";
    return false;
  }
  // Updates size and place at once instead of waiting for the resize event; when that event
  // arrives, NotePlace finds nothing new if the size held.
  SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
  UpdateScreenSize();
  NotePlace();
  return true;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

}  // namespace engine
