// The frames of the game in an SDL window: events in, one step of the game, the frame drawn when
// it differs from the one shown. The desktop runs it in a loop that paces itself; the browser
// calls it from its own frame callback.
#pragma once
#include <SDL2/SDL.h>

#include <memory>

#include "platform/sdl/SdlPictures.h"
#include "platform/sdl/SdlWindow.h"

namespace nw {

class App;

class WindowLoop {
 public:
  // `window` and `sdl` outlive the loop. `background` rasterises pictures and parses the scenes
  // to come on worker threads.
  WindowLoop(App& app, SDL_Window* window, SDL_Renderer* sdl, bool background);
  ~WindowLoop();
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  // One frame. False once the window has been closed, the app asked to quit or the run's time
  // is up; nothing of that frame is then drawn.
  bool Frame();
  // The last frame was drawn and shown (a still game shows nothing new).
  bool drew() const;
  // After a pause (a hidden browser tab) the time away is not played as one long frame.
  void RestartClock();
  // Where the window's points map to the game's pixels.
  const PointerRouter& pointer() const;
  // What the renderer has made so far (rasterisations, text renders) and the bytes its picture
  // textures hold now.
  const RenderStats& stats() const;
  size_t pictureBytes() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// An accelerated renderer for the window, else a software one (with a warning).
SDL_Renderer* CreateWindowRenderer(SDL_Window* window);

}  // namespace nw
