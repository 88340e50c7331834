#include "platform/ui/FrameRecorder.h"

#include <cmath>

namespace nw {

namespace {

constexpr float kPixel = 0.25f;            // a move this small does not show
constexpr float kColourStep = 0.5f / 255;  // nor a colour change below half a step

bool Near(float a, float b, float within) {
  return std::fabs(a - b) < within;
}

bool Near(const Quad& a, const Quad& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (!Near(a[i].x, b[i].x, kPixel) || !Near(a[i].y, b[i].y, kPixel)) return false;
  return true;
}

bool Near(const Color& a, const Color& b) {
  return Near(a.r, b.r, kColourStep) && Near(a.g, b.g, kColourStep) &&
         Near(a.b, b.b, kColourStep) && Near(a.a, b.a, kColourStep);
}

bool Near(const std::optional<Rect>& a, const std::optional<Rect>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return Near(a->x, b->x, kPixel) && Near(a->y, b->y, kPixel) && Near(a->width, b->width, kPixel) &&
         Near(a->height, b->height, kPixel);
}

// The text's own rectangle and colour are compared with the others' tolerance.
bool SameText(const std::optional<TextDraw>& a, const std::optional<TextDraw>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  TextDraw x = *a, y = *b;
  x.rect = y.rect;
  x.color = y.color;
  return x == y;
}

std::optional<Rect> Clip(const Rect* clip) {
  return clip ? std::optional<Rect>(*clip) : std::nullopt;
}

}  // namespace

void FrameRecorder::BeginFrame(Color clear) {
  current_.clear = clear;
  current_.commands.clear();
}

void FrameRecorder::DrawPicture(const std::string& picture, const Quad& q, Color tint, bool flipX,
                                const Rect* clip, Rect uv) {
  current_.commands.push_back({Kind::Picture, picture, q, tint, flipX, Clip(clip), uv, {}});
}

void FrameRecorder::DrawSolid(const Quad& q, Color color, const Rect* clip) {
  current_.commands.push_back({Kind::Solid, {}, q, color, false, Clip(clip), {}, {}});
}

void FrameRecorder::DrawText(const TextDraw& text, const Rect* clip) {
  current_.commands.push_back({Kind::Text, {}, text.rect, text.color, false, Clip(clip), {}, text});
}

bool FrameRecorder::LooksAsShown() const {
  if (!hasShown_ || !Near(current_.clear, shown_.clear) ||
      current_.commands.size() != shown_.commands.size())
    return false;
  for (size_t i = 0; i < current_.commands.size(); ++i) {
    const Command &a = current_.commands[i], &b = shown_.commands[i];
    if (a.kind != b.kind || a.picture != b.picture || a.flipX != b.flipX || !(a.uv == b.uv) ||
        !Near(a.quad, b.quad) || !Near(a.color, b.color) || !Near(a.clip, b.clip) ||
        !SameText(a.text, b.text))
      return false;
  }
  return true;
}

void FrameRecorder::Replay() {
  target_.BeginFrame(current_.clear);
  for (const Command& c : current_.commands) {
    const Rect* clip = c.clip ? &*c.clip : nullptr;
    switch (c.kind) {
      case Kind::Picture:
        target_.DrawPicture(c.picture, c.quad, c.color, c.flipX, clip, c.uv);
        break;
      case Kind::Solid:
        target_.DrawSolid(c.quad, c.color, clip);
        break;
      case Kind::Text:
        target_.DrawText(*c.text, clip);
        break;
    }
  }
  target_.EndFrame();
  shown_ = current_;
  hasShown_ = true;
}

}  // namespace nw
