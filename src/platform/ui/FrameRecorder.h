// A renderer that only writes down what a frame draws, so the window can tell a frame that would
// look exactly like the one on the screen and leave the screen as it is (a still screen costs no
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

  // True when the frame just recorded would look like the last one replayed: the same things in
  // the same order, each within a small part of a pixel and of a colour step of where it was. A
  // slow drift is compared with what is on the screen, so it is drawn once it shows.
  bool LooksAsShown() const;
  // Asks the target for every picture of the recorded frame ahead of drawing it (all of them,
  // so they are made side by side); false while any is not ready to be drawn.
  bool PrepareTarget();
  // Draws the recorded frame into the target renderer; it is then the one on the screen.
  void Replay();
  // Like Replay, but when only pictures and plain quads changed, redraws just the areas they
  // cover, old place and new (a few apart), if the target can keep the rest of the frame on the
  // screen.
  void ReplayChanges();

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
  };
  struct Frame {
    Color clear;
    std::vector<Command> commands;
  };

  static bool Same(const Command& a, const Command& b);
  // The part of the screen a command draws on (a text's ink may reach past it).
  static Rect Covered(const Command& c);
  void Draw(const Command& c, const Rect* area);

  IRenderer& target_;
  Frame current_, shown_;
  bool hasShown_ = false;
};

}  // namespace nw
