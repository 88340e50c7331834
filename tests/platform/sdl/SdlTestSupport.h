// Helpers for the SDL renderer tests: a throw-away content folder and a software renderer
// drawing into a surface whose pixels the tests read back.
#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ScratchDir.h"
#include "platform/sdl/SdlRenderer.h"

namespace sdltest {

namespace fs = std::filesystem;

using TempDir = nwtest::ScratchDir;

// The engine's renderer on a software renderer that draws into a surface.
class SoftCanvas {
 public:
  SoftCanvas(int w, int h, const std::string& contentDir, const std::string& iconDir = "")
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        sdl_(SDL_CreateSoftwareRenderer(surface_)),
        renderer_(std::make_unique<nw::SdlRenderer>(sdl_, contentDir, iconDir)) {}
  ~SoftCanvas() {
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
  }
  SoftCanvas(const SoftCanvas&) = delete;
  SoftCanvas& operator=(const SoftCanvas&) = delete;

  nw::SdlRenderer& renderer() { return *renderer_; }
  const nw::RenderStats& stats() const { return renderer_->stats(); }
  SDL_Surface* surface() const { return surface_; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }

  // Pixel as 0xAARRGGBB, after everything queued has been drawn.
  uint32_t Pixel(int x, int y) {
    SDL_RenderFlush(sdl_);
    return static_cast<const uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x];
  }
  std::vector<uint32_t> Pixels() {
    SDL_RenderFlush(sdl_);
    std::vector<uint32_t> out;
    const auto* px = static_cast<const uint32_t*>(surface_->pixels);
    for (int y = 0; y < surface_->h; ++y)
      out.insert(out.end(), px + y * surface_->pitch / 4,
                 px + y * surface_->pitch / 4 + surface_->w);
    return out;
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* sdl_;
  std::unique_ptr<nw::SdlRenderer> renderer_;
};

// The quad of an upright box given by its top-left corner (screen pixels, y down).
inline nw::Quad Box(float x, float y, float w, float h) {
  return {nw::Vec2{x, y + h}, nw::Vec2{x, y}, nw::Vec2{x + w, y}, nw::Vec2{x + w, y + h}};
}

inline int Red(uint32_t p) {
  return (p >> 16) & 255;
}
inline int Green(uint32_t p) {
  return (p >> 8) & 255;
}
inline int Blue(uint32_t p) {
  return p & 255;
}

}  // namespace sdltest
