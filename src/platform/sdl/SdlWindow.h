// The game's window: where the portrait game sits in the window, and the single pointer made
// from mouse and touch.
#pragma once
#include <SDL2/SDL.h>

#include "platform/scene/Math.h"

namespace nw {

class EventSystem;

// The part of an output of outW × outH pixels the game is drawn in: all of it while the output
// is portrait (up to 3:4), else a centred column of aspect 9:19.5 with bars beside it.
SDL_Rect GameArea(int outW, int outH);

// Turns mouse and touch events into the game's one pointer, in pixels of the game area.
// The first finger down is the pointer until it lifts; other fingers are ignored, as are the
// mouse events SDL makes up from touches.
class PointerRouter {
 public:
  // Window size in points, output size in pixels and the game area within the output.
  void SetGeometry(int windowW, int windowH, int outW, int outH, const SDL_Rect& area);
  // True when the event was a pointer event (and has been queued).
  bool Handle(const SDL_Event& e, EventSystem& events);
  // The window point (in points) that Handle reads as this point of the game area.
  Vec2 ToWindow(Vec2 areaPx) const;
  // Output pixels in a window point.
  float pixelsPerPoint() const { return scaleX_; }

 private:
  Vec2 FromWindow(float x, float y) const;
  Vec2 FromTouch(float nx, float ny) const;
  float scaleX_ = 1, scaleY_ = 1;
  int outW_ = 1, outH_ = 1;
  SDL_Rect area_{0, 0, 1, 1};
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace nw
