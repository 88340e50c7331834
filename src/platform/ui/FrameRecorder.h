// A renderer that only writes down what a frame draws, so the window can tell a frame that shows
// exactly what the last one showed and leave the screen as it is (a still screen costs no
// drawing), and draw a changed one by replaying it into the real renderer.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Renderer.h"

namespace nw {

class FrameRecorder : public IRenderer {
 public:
  // Picture sizes are asked of the renderer that draws.
  explicit FrameRecorder(IRenderer& target) : target_(target) {}

  void BeginFrame(Color clear) override;
  void DrawPicture(const std::string& picture, const Quad& q, Color tint, bool flipX,
                   const Rect* clip, Rect uv) override;
  void DrawSolid(const Quad& q, Color color, const Rect* clip) override;
  void DrawText(const TextDraw& text, const Rect* clip) override;
  void EndFrame() override {}
  Vec2 PictureSize(const std::string& picture) override { return target_.PictureSize(picture); }

  // True when the frame just recorded draws the same as the one before it.
  bool SameAsLast() const { return hasLast_ && current_ == last_; }
  // Draws the recorded frame into the target renderer.
  void Replay();

 private:
  enum class Kind { Picture, Solid, Text };
  struct Command {
    Kind kind;
    std::string picture;
    Quad quad;
    Color color;
    bool flipX = false;
    std::optional<Rect> clip;
    Rect uv;
    std::optional<TextDraw> text;
    bool operator==(const Command&) const = default;
  };
  struct Frame {
    Color clear;
    std::vector<Command> commands;
    bool operator==(const Frame&) const = default;
  };

  IRenderer& target_;
  Frame current_, last_;
  bool recorded_ = false, hasLast_ = false;
};

}  // namespace nw
