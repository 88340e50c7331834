// Pictures scaled ahead for SDL's software renderer drawing into a surface (headless captures).
// That renderer scales a picture drawn at another size than its texture into a scratch surface of
// the drawn size on every draw, and then blends that with its general blitter, which converts
// each pixel between the texture's and the surface's channel orders. A script's shots, seconds
// apart, draw mostly the same pictures at the same sizes: here the scaled pixels are kept, in the
// surface's own order, and blended straight into it with the same arithmetic. The pixels come
// out exactly as SDL draws them.
#pragma once
#include <SDL2/SDL.h>

#include <cstddef>
#include <map>
#include <string>
#include <tuple>

namespace nw {

class ScaledCopies {
 public:
  static constexpr size_t kDefaultBudget = 64u << 20;  // bytes of copies kept
  explicit ScaledCopies(SDL_Renderer* renderer, size_t budget = kDefaultBudget)
      : renderer_(renderer), budget_(budget) {}
  ~ScaledCopies();
  ScaledCopies(const ScaledCopies&) = delete;
  ScaledCopies& operator=(const ScaledCopies&) = delete;

  // The part `part` of `texture` (a raster of `picture`) scaled to w × h as SDL scales it, as an
  // ARGB8888 surface; null when it cannot be made. The copies drawn least recently go once they
  // hold more than the budget (never one drawn in `frame`).
  SDL_Surface* Get(const std::string& picture, SDL_Texture* texture, const SDL_Rect& part, int w,
                   int h, long frame);
  size_t bytes() const { return bytes_; }

 private:
  // A raster is named by its picture and size: the same size of a picture has the same pixels.
  using Key = std::tuple<std::string, int, int, int, int, int, int, int, int>;
  struct Copy {
    SDL_Surface* surface;
    long lastUsed;
  };
  SDL_Surface* Make(SDL_Texture* texture, const SDL_Rect& part, int w, int h);
  void KeepWithinBudget(long frame);

  SDL_Renderer* renderer_;
  std::map<Key, Copy> copies_;
  size_t bytes_ = 0;
  size_t budget_;
};

// Blends the part `from` of `copy` (ARGB8888) into `target` (ARGB8888) with its top left at
// `at`, all of it inside the target, tinted as SDL tints a copy, to the pixels SDL's blitter
// makes for a blended copy from a texture of another channel order. Leaves the target's clip as
// it was.
void BlendCopy(SDL_Surface* copy, const SDL_Rect& from, SDL_Surface* target, SDL_Point at,
               SDL_Color tint);

// Fills `rect` (inside `target`, ARGB8888) with `color` blended over it, to the pixels SDL's
// blended fill makes.
void BlendFill(SDL_Surface* target, const SDL_Rect& rect, SDL_Color color);

}  // namespace nw
