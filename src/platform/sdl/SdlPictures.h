// The pictures the renderer draws: SVG and PNG files under content/art/, and object icons
// ("icon:<name>") extracted at build time. An SVG is rasterised at the size it is drawn on
// screen, rounded up to a size step, and kept as a texture, so a steady picture is rasterised
// once and a small size change does not rasterise it again.
//
// In the window, sharp sizes are rasterised on worker threads and taken up as textures a few per
// frame, so no frame waits for an SVG: meanwhile the nearest size already made stands in. The
// pictures a frame shows for the first time get a quick small raster on the workers first, all
// side by side, while the window keeps its last frame on the screen. Textures are kept within a
// memory budget, the least recently drawn going first.
#pragma once
#include <SDL2/SDL.h>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/Math.h"

namespace nw {

struct RenderStats {
  long rasterised = 0;    // pictures turned into textures (SVG rasterisations, PNG loads)
  long textRenders = 0;   // text textures made
  long glyphRenders = 0;  // glyph bitmaps made by the font
  long missing = 0;       // names that were asked for and have no picture
};

// Natural size of an SVG document: its width/height (in px or unitless), else its viewBox.
// (0,0) when it has neither.
Vec2 SvgNaturalSize(const std::string& svgText);

// The texture size step for a picture drawn `px` pixels on its longer side: at most 1/8 of an
// octave above, so a picture is never rasterised much larger than it is shown.
int RasterBucket(float px);

// The folder of the extracted icons: $NW_ICON_DIR, else the build tree's icons/, else icons/
// beside the executable.
std::string DefaultIconDir();

class PictureCache {
 public:
  PictureCache(SDL_Renderer* renderer, std::string contentDir, std::string iconDir,
               RenderStats& stats);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // Natural size in points; (0,0) for a missing picture.
  Vec2 Size(const std::string& name);
  // A texture of the picture for drawing it `scale` times its natural size, or nullptr when it
  // does not exist. `frame` tells a steady size from a passing one.
  SDL_Texture* Texture(const std::string& name, float scale, long frame);
  // For a frame about to be drawn: a picture without any texture yet gets a quick small raster
  // on the workers, ahead of any other work. False until it has one (it would be rasterised on
  // the spot if drawn now).
  bool Prepare(const std::string& name, float scale);
  // For a picture drawn far off the screen: only a quick small raster is kept (made on the
  // workers if there is none), to stand in when it comes near; its sharp ones age out.
  void KeepSmall(const std::string& name, float scale, long frame);
  // For a capture: rasterises each of the pictures (name, scale as for Texture) that has no
  // texture of its size yet, side by side on a few threads, so the frame then drawn finds them.
  void RasteriseAhead(const std::vector<std::pair<std::string, float>>& wanted, long frame);
  // Frees textures not drawn for a while.
  void Trim(long frame);
  // Off for a cache that draws one frame only (a capture): each picture is rasterised for the
  // size it is drawn at once, as no later frame would bring the sharp texture.
  void SetStandIns(bool on) { standIns_ = on; }
  // On for the window: sharp sizes come from worker threads (see above), on `threads` of them.
  void SetBackground(bool on, int threads = 2);
  // For captures one after another: asks the workers for each of the pictures (name, scale as
  // for Texture) that has no texture of its size and is not asked for yet, the largest first,
  // and returns at once; WaitFor then takes up what they made, once all of those are done.
  void AskAhead(const std::vector<std::pair<std::string, float>>& wanted);
  void WaitFor(const std::vector<std::pair<std::string, float>>& wanted, long frame);
  // Takes up finished background rasterisations as textures, at most a frame's budget of them,
  // and keeps the textures within the memory budget. Called once a frame, before drawing.
  // Returns how many textures came.
  int Upload(long frame);
  // Waits until every background rasterisation asked for so far has been taken up (tests).
  void Settle(long frame);
  // The longer side of the output in pixels, read by the renderer once a frame: no picture is
  // rasterised much sharper than that.
  void SetScreenLonger(int px) { screenLonger_ = px; }
  // Bytes held in picture textures.
  size_t TextureBytes() const { return textureBytes_; }
  void SetTextureBudget(size_t bytes) { budget_ = bytes; }
  size_t TextureBudget() const { return budget_; }
  // The budget for a screen of w × h pixels: a few screens' worth of pictures, never less than
  // the default. A phone's screen at three pixels a point needs more than the default holds for
  // one room, and a budget smaller than a frame rasterises the same pictures again every frame:
  // the house zoomed into a room's desk uses about sixteen screens' worth (pictures overlap,
  // those larger than the screen are rasterised whole, and those near it are kept at half their
  // sharpness).
  void FitBudgetToScreen(int w, int h);

 private:
  struct Raster {
    int bucket = 0;  // longer side in pixels (0: a PNG at its own size)
    SDL_Texture* texture = nullptr;
    long lastUsed = 0;
    size_t bytes = 0;
  };
  struct Request {
    int bucket = 0;
    long first = 0, last = 0;  // frames this size has been asked for without a break
  };
  struct Picture {
    bool exists = false;
    bool svg = false;
    Vec2 size;
    std::shared_ptr<const std::string> svgText;  // shared with the workers
    std::vector<Raster> rasters;
    std::vector<Request> requests;
    std::vector<int> pending;  // sizes on the workers
  };
  class Workers;
  // A size of a picture to rasterise (elements of the map stay where they are).
  struct Unmade {
    const std::string* name;
    Picture* picture;
    int bucket, w, h;
  };
  // The sizes of the pictures (name, scale as for Texture) that have no texture and are not
  // asked of the workers yet, each once, the largest first.
  std::vector<Unmade> FindUnmade(const std::vector<std::pair<std::string, float>>& wanted);

  Picture& Lookup(const std::string& name);
  bool Load(const std::string& name, Picture& p);
  SDL_Texture* Rasterise(const std::string& name, Picture& p, int bucket, long frame);
  SDL_Texture* Keep(const std::string& name, Picture& p, int bucket, SDL_Surface* surface,
                    long frame);
  void Forget(Picture& p);
  // The size step for drawing `p` `scale` times its natural size on this screen.
  int Bucket(const Picture& p, float scale) const;
  void Ask(const std::string& name, Picture& p, int bucket, bool first);
  int SettledFrames(Picture& p, int bucket, long frame);
  void KeepWithinBudget(long frame);

  SDL_Renderer* renderer_;
  std::string contentDir_, iconDir_;
  RenderStats& stats_;
  std::unordered_map<std::string, Picture> pictures_;
  bool standIns_ = true;
  std::unique_ptr<Workers> workers_;
  size_t textureBytes_ = 0;
  int screenLonger_ = 0;
  size_t budget_;
};

}  // namespace nw
