// The orthographic main camera: 10 world units from the bottom to the top of the screen.
#pragma once
#include "platform/scene/Math.h"

namespace nw {

class Camera {
 public:
  float orthographicSize = 5;  // half the visible height, in world units
  Vec2 position{0, 0};
  Color background = Color::Bytes(24, 26, 38);

  void SetScreen(int width, int height) {
    width_ = width;
    height_ = height;
  }
  int width() const { return width_; }
  int height() const { return height_; }
  float PixelsPerUnit() const { return height_ / (2 * orthographicSize); }
  // Screen pixels have their origin at the top left, y down.
  Vec2 ScreenToWorld(Vec2 px) const {
    float s = 1 / PixelsPerUnit();
    return {position.x + (px.x - width_ / 2.0f) * s, position.y + (height_ / 2.0f - px.y) * s};
  }
  Vec2 WorldToScreen(Vec2 w) const {
    float s = PixelsPerUnit();
    return {width_ / 2.0f + (w.x - position.x) * s, height_ / 2.0f - (w.y - position.y) * s};
  }

 private:
  int width_ = 750, height_ = 1334;
};

}  // namespace nw
