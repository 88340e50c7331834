#include "platform/sdl/ScaledCopies.h"

#include <cstdint>

namespace nw {

namespace {

// SDL's blitter blends a pixel that is neither opaque nor clear so: each channel moves by
// (source - target)·alpha/256, rounded down, and the alpha becomes a + target alpha·(255 - a)/256.
uint32_t Blend(uint32_t s, uint32_t d) {
  const int a = static_cast<int>(s >> 24);
  uint32_t out = static_cast<uint32_t>(a + ((static_cast<int>(d >> 24) * (255 - a)) >> 8)) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const int sc = static_cast<int>((s >> shift) & 255), dc = static_cast<int>((d >> shift) & 255);
    out |= static_cast<uint32_t>(dc + (((sc - dc) * a) >> 8)) << shift;
  }
  return out;
}

}  // namespace

ScaledCopies::~ScaledCopies() {
  for (auto& [key, copy] : copies_) SDL_FreeSurface(copy.surface);
}

SDL_Surface* ScaledCopies::Get(const std::string& picture, SDL_Texture* texture,
                               const SDL_Rect& part, int w, int h, long frame) {
  int tw = 0, th = 0;
  if (w <= 0 || h <= 0 || SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0)
    return nullptr;
  Key key{picture, tw, th, part.x, part.y, part.w, part.h, w, h};
  auto it = copies_.find(key);
  if (it == copies_.end()) {
    SDL_Surface* made = Make(texture, part, w, h);
    if (!made) return nullptr;
    it = copies_.emplace(std::move(key), Copy{made, frame}).first;
    bytes_ += static_cast<size_t>(made->pitch) * made->h;
    KeepWithinBudget(frame);
  }
  it->second.lastUsed = frame;
  return it->second.surface;
}

// Drawn into a texture of its own format without blending, a part is scaled by SDL straight into
// it, to the pixels SDL otherwise makes in its scratch surface; they are read out in the
// surface's channel order (a plain reordering).
SDL_Surface* ScaledCopies::Make(SDL_Texture* texture, const SDL_Rect& part, int w, int h) {
  Uint32 format = 0;
  SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
  SDL_Texture* scaled = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!scaled || !copy) {
    if (scaled) SDL_DestroyTexture(scaled);
    SDL_FreeSurface(copy);
    return nullptr;
  }
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureBlendMode(texture, &mode);
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  const bool made = SDL_SetRenderTarget(renderer_, scaled) == 0 &&
                    SDL_RenderCopy(renderer_, texture, &part, nullptr) == 0 &&
                    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels,
                                         copy->pitch) == 0;
  SDL_SetRenderTarget(renderer_, target);
  SDL_SetTextureBlendMode(texture, mode);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  SDL_DestroyTexture(scaled);
  if (!made) {
    SDL_FreeSurface(copy);
    return nullptr;
  }
  return copy;
}

void ScaledCopies::KeepWithinBudget(long frame) {
  while (bytes_ > budget_) {
    auto oldest = copies_.end();
    for (auto it = copies_.begin(); it != copies_.end(); ++it)
      if (it->second.lastUsed < frame &&
          (oldest == copies_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == copies_.end()) return;
    bytes_ -= static_cast<size_t>(oldest->second.surface->pitch) * oldest->second.surface->h;
    SDL_FreeSurface(oldest->second.surface);
    copies_.erase(oldest);
  }
}

void BlendCopy(SDL_Surface* copy, SDL_Surface* target, const SDL_Rect& to, SDL_Color tint) {
  if (tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255) {
    // Tinted, SDL's own blitter does it (a rarer and more varied case).
    SDL_Rect clip, at = to;
    SDL_GetClipRect(target, &clip);
    SDL_SetClipRect(target, nullptr);
    SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(copy, tint.r, tint.g, tint.b);
    SDL_SetSurfaceAlphaMod(copy, tint.a);
    SDL_BlitSurface(copy, nullptr, target, &at);
    SDL_SetClipRect(target, &clip);
    return;
  }
  // Pictures are mostly opaque or clear, which copy or skip; their edges blend.
  for (int y = 0; y < to.h; ++y) {
    const auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(copy->pixels) +
                                                      static_cast<ptrdiff_t>(y) * copy->pitch);
    auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                          static_cast<ptrdiff_t>(to.y + y) * target->pitch) +
              to.x;
    for (int x = 0; x < to.w; ++x) {
      const uint32_t a = s[x] >> 24;
      if (a == 255)
        d[x] = s[x];
      else if (a != 0)
        d[x] = Blend(s[x], d[x]);
    }
  }
}

}  // namespace nw
