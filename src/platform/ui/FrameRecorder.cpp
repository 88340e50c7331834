#include "platform/ui/FrameRecorder.h"

#include <utility>

namespace nw {

namespace {

std::optional<Rect> Clip(const Rect* clip) {
  return clip ? std::optional<Rect>(*clip) : std::nullopt;
}

}  // namespace

void FrameRecorder::BeginFrame(Color clear) {
  if (recorded_) {
    std::swap(last_, current_);
    hasLast_ = true;
  }
  recorded_ = true;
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
}

}  // namespace nw
