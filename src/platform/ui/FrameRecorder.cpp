#include "platform/ui/FrameRecorder.h"

#include <algorithm>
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

Rect Bounds(const Quad& q) {
  float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
  for (const Vec2& p : q) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Empty (zero width or height) when they do not meet.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Meet(const Rect& a, const Rect& b) {
  const Rect both = Intersect(a, b);
  return both.width > 0 && both.height > 0;
}

Rect Union(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.width, b.x + b.width);
  const float y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

float AreaOf(const Rect& r) {
  return r.width * r.height;
}

// Whole pixels, and one more around them for the edges the filtering softens.
Rect PixelsAround(const Rect& box) {
  const float x0 = std::floor(box.x) - 1, y0 = std::floor(box.y) - 1;
  return {x0, y0, std::ceil(box.x + box.width) + 1 - x0, std::ceil(box.y + box.height) + 1 - y0};
}

// Each area redrawn draws again whatever reaches into it, so areas that meet are joined, and
// near ones when joining adds little; a few areas at most.
constexpr float kJoinSlack = 32 * 32;  // pixels a join may add for one area fewer
constexpr size_t kMostAreas = 6;

std::vector<Rect> Apart(std::vector<Rect> areas) {
  for (bool joined = true; joined;) {
    joined = false;
    // The pair that costs least to join: a meeting pair costs nothing more than it covers.
    size_t bestA = 0, bestB = 0;
    float bestCost = 0;
    bool found = false;
    for (size_t a = 0; a < areas.size(); ++a)
      for (size_t b = a + 1; b < areas.size(); ++b) {
        const Rect both = Union(areas[a], areas[b]);
        const float cost =
            Meet(areas[a], areas[b]) ? 0 : AreaOf(both) - AreaOf(areas[a]) - AreaOf(areas[b]);
        if (!found || cost < bestCost) {
          found = true;
          bestA = a, bestB = b, bestCost = cost;
        }
      }
    if (found && (bestCost <= kJoinSlack || areas.size() > kMostAreas)) {
      areas[bestA] = Union(areas[bestA], areas[bestB]);
      areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestB));
      joined = true;
    }
  }
  return areas;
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

Rect FrameRecorder::Covered(const Command& c) {
  const Rect box = Bounds(c.quad);
  return c.clip ? Intersect(box, *c.clip) : box;
}

bool FrameRecorder::Same(const Command& a, const Command& b) {
  return a.kind == b.kind && a.picture == b.picture && a.flipX == b.flipX && a.uv == b.uv &&
         Near(a.quad, b.quad) && Near(a.color, b.color) && Near(a.clip, b.clip) &&
         SameText(a.text, b.text);
}

bool FrameRecorder::LooksAsShown() const {
  if (!hasShown_ || !Near(current_.clear, shown_.clear) ||
      current_.commands.size() != shown_.commands.size())
    return false;
  for (size_t i = 0; i < current_.commands.size(); ++i)
    if (!Same(current_.commands[i], shown_.commands[i])) return false;
  return true;
}

void FrameRecorder::Draw(const Command& c, const Rect* area) {
  std::optional<Rect> clip = c.clip;
  if (area) clip = clip ? Intersect(*clip, *area) : *area;
  const Rect* at = clip ? &*clip : nullptr;
  switch (c.kind) {
    case Kind::Picture:
      target_.DrawPicture(c.picture, c.quad, c.color, c.flipX, at, c.uv);
      break;
    case Kind::Solid:
      target_.DrawSolid(c.quad, c.color, at);
      break;
    case Kind::Text:
      target_.DrawText(*c.text, at);
      break;
  }
}

bool FrameRecorder::PrepareTarget() {
  bool ready = true;
  for (const Command& c : current_.commands)
    if (c.kind == Kind::Picture && !target_.PreparePicture(c.picture, c.quad, c.uv)) ready = false;
  return ready;
}

void FrameRecorder::Replay() {
  target_.BeginFrame(current_.clear);
  for (const Command& c : current_.commands) Draw(c, nullptr);
  target_.EndFrame();
  shown_ = current_;
  hasShown_ = true;
}

void FrameRecorder::ReplayChanges() {
  // The same things in the same order, only some pictures or quads changed: the areas are where
  // those were and are now. A text's ink may lie outside its rectangle, so a changed text
  // redraws everything.
  std::vector<Rect> boxes;
  bool partial = hasShown_ && Near(current_.clear, shown_.clear) &&
                 current_.commands.size() == shown_.commands.size();
  std::vector<bool> changed(current_.commands.size(), false);
  for (size_t i = 0; partial && i < current_.commands.size(); ++i) {
    const Command &now = current_.commands[i], &was = shown_.commands[i];
    if (Same(now, was)) continue;
    if (now.kind != was.kind || now.kind == Kind::Text) partial = false;
    changed[i] = true;
    for (const Command* c : {&now, &was})
      if (const Rect box = Covered(*c); box.width > 0 && box.height > 0)
        boxes.push_back(PixelsAround(box));
  }
  if (!partial || boxes.empty()) {
    Replay();
    return;
  }
  const std::vector<Rect> areas = Apart(std::move(boxes));
  if (!target_.BeginFrameIn(current_.clear, areas)) {
    Replay();
    return;
  }
  for (size_t i = 0; i < current_.commands.size(); ++i)
    if (changed[i]) shown_.commands[i] = current_.commands[i];
  // What did not change is drawn as it is on the screen, so each area matches what is around
  // it; a picture or quad that does not reach an area is left out of it (a text's ink might).
  for (const Rect& area : areas)
    for (const Command& c : shown_.commands) {
      if (c.kind == Kind::Text || Meet(Covered(c), area)) Draw(c, &area);
    }
  target_.EndFrame();
}

}  // namespace nw
