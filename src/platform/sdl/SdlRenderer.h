// The engine's renderer on SDL2: pictures, plain quads and texts as SDL_RenderGeometry quads
// (so they can be rotated and scaled), clipped by screen rectangles. Works on a window's
// renderer and on a software renderer drawing into a surface (headless capture).
#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/ScaledCopies.h"
#include "platform/sdl/SdlPictures.h"
#include "platform/sdl/SdlText.h"
#include "platform/ui/Renderer.h"

namespace nw {

class SdlRenderer : public IRenderer {
 public:
  // `contentDir` holds art/; `iconDir` the extracted icons (see DefaultIconDir()).
  SdlRenderer(SDL_Renderer* renderer, std::string contentDir, std::string iconDir);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Draws the game into this part of the output, with `bars` around it (a wide window shows
  // the portrait game in a centred column). Without a call the whole output is used.
  void SetViewport(const SDL_Rect& area, Color bars);
  // Pixels per canvas unit, for the sizes of <size=N> tags.
  void SetUnitScale(float pxPerUnit) { unitPx_ = pxPerUnit; }
  // For a renderer that draws a single frame (a capture): pictures come out sharp at once,
  // where a window lets a passing size use a nearby texture for a few frames. A software
  // renderer drawing into `into` (ARGB8888) blends its scaled pictures straight into it from
  // kept copies (ScaledCopies).
  void DrawOneFrame(SDL_Surface* into = nullptr) {
    oneFrame_ = true;
    pictures_.SetStandIns(false);
    into_ = into && into->format->format == SDL_PIXELFORMAT_ARGB8888 ? into : nullptr;
  }
  // For a capture: the frames drawn from now on draw nothing but write down the pictures they
  // show and how large, until RasteriseCollected rasterises those side by side (a capture's
  // frame would otherwise rasterise each new picture in turn as it draws it).
  void CollectPictures() {
    collecting_ = true;
    collected_.clear();
  }
  void RasteriseCollected() {
    collecting_ = false;
    pictures_.RasteriseAhead(collected_, frame_);
  }
  // Or, with workers (RasteriseInBackground), the pictures collected go to them, and the frame
  // is drawn later, after WaitForPictures with what this returns.
  std::vector<std::pair<std::string, float>> AskForCollected() {
    collecting_ = false;
    pictures_.AskAhead(collected_);
    return std::move(collected_);
  }
  void WaitForPictures(const std::vector<std::pair<std::string, float>>& wanted) {
    pictures_.WaitFor(wanted, frame_);
  }
  // For the window: sharp pictures are rasterised on worker threads (see PictureCache).
  void RasteriseInBackground(int threads = 2) { pictures_.SetBackground(true, threads); }
  // For the window: frames are drawn into a texture that stays and shown from there, so that a
  // frame may redraw only what changed (BeginFrameIn). A software renderer keeps them in its
  // output, which stays as drawn. With `firstStraight` the first frame is drawn straight onto
  // the screen, which is quicker to show: making the texture and drawing it onto the screen wait
  // for the next frame that changes something (none is kept until then).
  void KeepFrames(bool firstStraight) {
    keepFrames_ = true;
    firstStraight_ = firstStraight;
  }
  // Takes up the pictures the workers have finished; true when any came, so the screen is out of
  // date even if the game draws the same as before.
  bool TakeUpPictures() { return pictures_.Upload(frame_) > 0; }
  // Shows the last frame drawn again, as it is; false when there is none kept.
  bool ShowKept();
  // Puts the frame drawn on the display: a software window's partial frame sends only its areas.
  void Present();

  void BeginFrame(Color clear) override;
  bool BeginFrameIn(Color clear, const std::vector<Rect>& areas) override;
  void DrawPicture(const std::string& picture, const Quad& q, Color tint, bool flipX,
                   const Rect* clip, Rect uv) override;
  bool PreparePicture(const std::string& picture, const Quad& q, Rect uv) override;
  void DrawSolid(const Quad& q, Color color, const Rect* clip) override;
  void DrawText(const TextDraw& text, const Rect* clip) override;
  void EndFrame() override;
  Vec2 PictureSize(const std::string& picture) override;

  const RenderStats& stats() const { return stats_; }
  TextPainter& text() { return text_; }
  PictureCache& pictures() { return pictures_; }
  SDL_Renderer* sdl() const { return renderer_; }

 private:
  // How many times its natural size a picture drawn over `q` is shown (0 when not at all).
  float DrawScale(const std::string& picture, const Quad& q, Rect uv);
  // Sets the clip for the next draw; false when the clip leaves nothing to draw.
  bool ApplyClip(const Rect* clip);
  // `picture` names the texture's picture (null for a plain quad).
  void DrawQuad(SDL_Texture* texture, const std::string* picture, const Quad& q, Color tint,
                const float (*uv)[2]);
  // A capture's upright copy at another size than its texture part, blended from a kept scaled
  // copy; false when SDL must draw it itself.
  bool DrawScaledCopy(const std::string& picture, SDL_Texture* texture, const SDL_Rect& src,
                      const SDL_FRect& dst, SDL_Color tint);
  // A capture's upright plain quad, filled straight into the surface.
  void FillSolid(const SDL_FRect& dst, SDL_Color color);
  // Once a frame: the output's size in pixels.
  void ReadOutputSize();
  // The game is drawn over the whole output (no bars beside it).
  bool ViewportIsWhole() const;
  // Makes the kept frame's texture the output's size and draws into it; false when it cannot.
  bool DrawIntoScreen();
  // Some of the quad lies on the target, inside the clip, both grown by `margin` of the
  // target's size on each side.
  bool OnTarget(const Quad& q, const Rect* clip, float margin) const;
  // Cuts an upright copy to the part inside the target and the clip; false when none is.
  bool CutToTarget(SDL_Rect& src, SDL_FRect& dst) const;

  SDL_Renderer* renderer_;
  RenderStats stats_;
  PictureCache pictures_;
  TextPainter text_;
  ScaledCopies scaled_;
  bool hasViewport_ = false;
  SDL_Rect viewport_{};
  Color bars_;
  float unitPx_ = 1;
  long frame_ = 0;
  int outW_ = 0, outH_ = 0;  // the output, read as a frame begins
  bool keepFrames_ = false;
  bool firstStraight_ = false;
  SDL_Texture* screen_ = nullptr;  // the kept frame (none in software: the output keeps it)
  int screenW_ = 0, screenH_ = 0;
  bool screenWhole_ = false;       // the kept frame is a whole one
  bool intoScreen_ = false;        // this frame draws into the kept one
  std::vector<SDL_Rect> redrawn_;  // the output's areas a partial frame drew; empty: all of it
  bool software_ = false;          // SDL's software renderer (a capture)
  bool oneFrame_ = false;
  SDL_Surface* into_ = nullptr;  // what a software capture draws into
  bool collecting_ = false;
  std::vector<std::pair<std::string, float>> collected_;
  bool clipOn_ = false;
  SDL_Rect clip_{};
};

}  // namespace nw
