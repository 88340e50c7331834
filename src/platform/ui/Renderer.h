// What the engine asks of a renderer. The SDL implementation draws; the null one draws nothing.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/scene/Math.h"

namespace nw {

// Four corners in screen pixels (origin top left): bottom-left, top-left, top-right, bottom-right.
using Quad = std::array<Vec2, 4>;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextDraw {
  std::string text;   // may hold rich-text tags when `rich`
  Quad rect;          // the text's rectangle on screen
  float fontPx = 16;  // font size in screen pixels
  Color color;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool rich = true;
  bool bold = false;
  int visibleChars = -1;  // characters revealed so far by typing; -1 all
  float lineSpacing = 1;
  bool wrap = true;
  bool operator==(const TextDraw&) const = default;
};

class IRenderer {
 public:
  virtual ~IRenderer() = default;
  virtual void BeginFrame(Color clear) = 0;
  // Starts a frame that redraws only `areas` (screen pixels, apart from each other) and keeps
  // the rest of the last frame; what follows is drawn clipped to one of them. False, with nothing
  // started, for a renderer that cannot keep its last frame.
  virtual bool BeginFrameIn(Color clear, const std::vector<Rect>& areas) {
    (void)clear;
    (void)areas;
    return false;
  }
  // Draws a picture stretched over the quad. `uv` selects part of it (fills, atlas frames).
  virtual void DrawPicture(const std::string& picture, const Quad& q, Color tint, bool flipX,
                           const Rect* clip, Rect uv) = 0;
  // Before a frame is drawn, for each picture it draws: a renderer that makes pictures ahead
  // starts on this one. False while it has nothing yet to draw it with.
  virtual bool PreparePicture(const std::string& picture, const Quad& q, Rect uv) {
    (void)picture;
    (void)q;
    (void)uv;
    return true;
  }
  virtual void DrawSolid(const Quad& q, Color color, const Rect* clip) = 0;
  virtual void DrawText(const TextDraw& text, const Rect* clip) = 0;
  virtual void EndFrame() = 0;
  // Natural size of a picture in points (0,0 when it does not exist).
  virtual Vec2 PictureSize(const std::string& picture) = 0;
};

// Draws nothing; used headless when no screenshot is asked for.
class NullRenderer : public IRenderer {
 public:
  void BeginFrame(Color) override { ++frames; }
  void DrawPicture(const std::string&, const Quad&, Color, bool, const Rect*, Rect) override {
    ++pictures;
  }
  void DrawSolid(const Quad&, Color, const Rect*) override { ++solids; }
  void DrawText(const TextDraw&, const Rect*) override { ++texts; }
  void EndFrame() override {}
  Vec2 PictureSize(const std::string&) override { return {0, 0}; }
  long frames = 0, pictures = 0, solids = 0, texts = 0;
};

}  // namespace nw
