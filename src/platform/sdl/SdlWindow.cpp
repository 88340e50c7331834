/*
 * Decides which part of the output the game fills and turns mouse and touch input into one pointer
 * in that part's pixels. SetGeometry must run before events are converted, and again when a size
 * changes, since the conversions use the scales and area it stores. Handle lets either the left
 * mouse button or one finger own the pointer and passes its events to the EventSystem until it is
 * released.
 */
#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Input.h"

namespace nw {

namespace {
constexpr float kWidestPortrait = 0.75f;       // wider than 3:4 gets bars
constexpr float kColumnAspect = 9.0f / 19.5f;  // a tall phone screen
}  // namespace

SDL_Rect GameArea(int outW, int outH) {
  // A size of 0 would otherwise divide by zero below.
  outW = std::max(1, outW);
  outH = std::max(1, outH);
  if (static_cast<float>(outW) / static_cast<float>(outH) <= kWidestPortrait)
    return {0, 0, outW, outH};
  // An output of 1920 × 1080 gets a column 498 wide, starting at x = 711.
  int w = std::max(1, static_cast<int>(std::lround(outH * kColumnAspect)));
  return {(outW - w) / 2, 0, w, outH};
}

void PointerRouter::SetGeometry(int windowW, int windowH, int outW, int outH,
                                const SDL_Rect& area) {
  outW_ = std::max(1, outW);
  outH_ = std::max(1, outH);
  scaleX_ = static_cast<float>(outW_) / static_cast<float>(std::max(1, windowW));
  scaleY_ = static_cast<float>(outH_) / static_cast<float>(std::max(1, windowH));
  area_ = area;
}

// With scale 2 and the area at x = 100, window x 80 becomes 60. Points on the bars are not
// clamped: they fall below 0 or beyond the area's width.
Vec2 PointerRouter::FromWindow(float x, float y) const {
  return {x * scaleX_ - static_cast<float>(area_.x), y * scaleY_ - static_cast<float>(area_.y)};
}

Vec2 PointerRouter::ToWindow(Vec2 px) const {
  return {(px.x + static_cast<float>(area_.x)) / scaleX_,
          (px.y + static_cast<float>(area_.y)) / scaleY_};
}

// SDL gives touches as fractions of the window, so they scale by the output size, not by pixels
// per point.
Vec2 PointerRouter::FromTouch(float nx, float ny) const {
  return {nx * static_cast<float>(outW_) - static_cast<float>(area_.x),
          ny * static_cast<float>(outH_) - static_cast<float>(area_.y)};
}

bool PointerRouter::Handle(const SDL_Event& e, EventSystem& events) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
          fingerDown_ || mouseDown_)
        return false;
      mouseDown_ = true;
      events.PointerDown(
          FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return true;
    case SDL_MOUSEMOTION:
      // No hover: the pointer moves only while pressed, as a finger does.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
      events.PointerMove(
          FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      // Only a press that was accepted can be released, so downs and ups stay paired.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
        return false;
      mouseDown_ = false;
      events.PointerUp(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return true;
    case SDL_FINGERDOWN:
      if (fingerDown_ || mouseDown_) return false;
      fingerDown_ = true;
      // The id keeps a second finger's moves and lift from steering the pointer.
      finger_ = e.tfinger.fingerId;
      events.PointerDown(FromTouch(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      if (!fingerDown_ || e.tfinger.fingerId != finger_) return false;
      events.PointerMove(FromTouch(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      if (!fingerDown_ || e.tfinger.fingerId != finger_) return false;
      fingerDown_ = false;
      events.PointerUp(FromTouch(e.tfinger.x, e.tfinger.y));
      return true;
    default:
      return false;
  }
}

}  // namespace nw
