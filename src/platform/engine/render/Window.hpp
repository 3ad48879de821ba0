#pragma once
// The game window (platform code only; game code never sees SDL). Polls events at the start of every frame
// and hands each one to the registered listeners (input registers one), keeps Application's screen size and
// full-screen state current, and turns a close request into Application::Quit. F11 and Alt+Enter switch
// desktop full screen. It joins the engine that exists when it is made as a module (create it before input,
// so events are handed out before input reads them) and leaves it when destroyed. With a place file it opens
// where the player left it (see WindowPlacement) and keeps that file current.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/EngineModule.hpp"
#include "platform/engine/render/WindowPlacement.hpp"

union SDL_Event;
struct SDL_Window;

namespace engine {

class Engine;

struct WindowSettings {
  std::string title = "Dirtline";
  int width = 0;  // 0 x 0: the saved place, else a window fitted to the desktop
  int height = 0;
  bool fullScreen = false;
  bool resizable = true;
  std::string placeFile = {};  // empty: the place is neither read nor kept
};

class Window final : public EngineModule {
 public:
  using EventListener = std::function<void(const SDL_Event&)>;
  using ListenerId = std::size_t;

  // Throws std::runtime_error when the video system or the window cannot be created.
  explicit Window(WindowSettings settings = {});
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  static Window* TryGet();

  ListenerId AddEventListener(EventListener listener);
  void RemoveEventListener(ListenerId id);

  void BeginFrame() override;
  // Polls now (BeginFrame does this); returns the number of events handled.
  int PollEvents();

  SDL_Window* handle() const { return window_; }
  // Size of the drawable area in pixels (differs from the window size on high-density screens).
  int drawableWidth() const;
  int drawableHeight() const;
  bool hasFocus() const { return focused_; }
  void SetFullScreen(bool fullScreen);
  bool fullScreen() const;
  void SetTitle(const std::string& title);
  // Sets the windowed size in screen coordinates, as if the player had dragged it; refused while full screen.
  bool Resize(int width, int height, std::string* why);
  // Where the window is now, as the place file keeps it.
  const WindowPlace& place() const { return place_; }
  // Writes the place file if the place changed since it was last written.
  void SavePlace();

 private:
  void UpdateScreenSize();
  void NotePlace();
  bool TogglesFullScreen(const SDL_Event& event) const;
  SDL_Window* window_ = nullptr;
  Engine* engine_ = nullptr;
  bool focused_ = true;
  std::string placeFile_;
  WindowPlace place_;
  bool placeDirty_ = false;
  unsigned long long placeChangedAt_ = 0;  // SDL ticks
  std::vector<std::pair<ListenerId, EventListener>> listeners_;
  ListenerId nextListener_ = 1;
};

}  // namespace engine
