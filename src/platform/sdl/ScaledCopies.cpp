/*
 * Keeps scaled pictures as ARGB surfaces, and blends pictures and flat colours straight into a
 * target surface. Get looks a copy up by picture, raster size, part and drawn size, has Make
 * render and read back a missing one, then lets KeepWithinBudget free the stalest. The cache owns
 * the surfaces, so a returned pointer holds only until a later Get drops that copy or the cache is
 * destroyed. BlendCopy and BlendFill work on plain pixels and rely on rectangles that already lie
 * inside the surfaces.
 */
#include "platform/sdl/ScaledCopies.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nw {

namespace {

// SDL's blitter blends a pixel that is neither opaque nor clear so: each channel moves by
// (source - target)·alpha/256, rounded down, and the alpha becomes a + target alpha·(255 - a)/256.
uint32_t Blend(uint32_t s, uint32_t d) {
  const int a = static_cast<int>(s >> 24);
  uint32_t out = static_cast<uint32_t>(a + ((static_cast<int>(d >> 24) * (255 - a)) >> 8)) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const int sc = static_cast<int>((s >> shift) & 255), dc = static_cast<int>((d >> shift) & 255);
    // The shift rounds towards minus infinity, which a division would not: at alpha 128, 100 over
    // 201 gives 201 - 51 = 150. The result lies between source and target, so no channel spills
    // into the next.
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
    // The new copy carries the current frame, which keeps KeepWithinBudget from freeing it, so the
    // iterator is still good below. A failed Make stores nothing and is tried again at the next
    // call.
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
  // The copy must hold the picture's bare colours and alpha, since tint and blending come later in
  // BlendCopy. The texture's own settings, saved above, go back below whether or not the drawing
  // worked.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  // The pixels are read from the current render target, so this has to happen before the old
  // target is put back.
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
  // Each pass frees the copy unused for longest: with copies last used in frames 3, 5 and 9 during
  // frame 9, 3 goes first, then 5. The one of frame 9 stays even if the total is still above the
  // budget.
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

void BlendCopy(SDL_Surface* copy, const SDL_Rect& from, SDL_Surface* target, SDL_Point at,
               SDL_Color tint) {
  if (tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255) {
    // Tinted, SDL's own blitter does it (a rarer and more varied case).
    SDL_Rect clip, part = from, to{at.x, at.y, from.w, from.h};
    SDL_GetClipRect(target, &clip);
    // The clip is lifted because the untinted path below does not look at it either.
    SDL_SetClipRect(target, nullptr);
    SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(copy, tint.r, tint.g, tint.b);
    SDL_SetSurfaceAlphaMod(copy, tint.a);
    SDL_BlitSurface(copy, &part, target, &to);
    SDL_SetClipRect(target, &clip);
    return;
  }
  // Pictures are mostly opaque or clear, which copy or skip; their edges blend.
  for (int y = 0; y < from.h; ++y) {
    const auto* s =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(copy->pixels) +
                                          static_cast<ptrdiff_t>(from.y + y) * copy->pitch) +
        from.x;
    auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                          static_cast<ptrdiff_t>(at.y + y) * target->pitch) +
              at.x;
    for (int x = 0; x < from.w; ++x) {
      const uint32_t a = s[x] >> 24;
      if (a == 255)
        d[x] = s[x];
      else if (a != 0)
        d[x] = Blend(s[x], d[x]);
    }
  }
}

// SDL's blended fill: each channel becomes target·(255 - a)/255 + colour·a/255 (the alpha's
// colour being 255), each term rounded down. Row by row the bytes run B, G, R, A.
void BlendFill(SDL_Surface* target, const SDL_Rect& rect, SDL_Color color) {
  const uint32_t a = color.a, keep = 255 - a;
  // Both terms round down apart: colour 200 at alpha 128 adds 100, target 100 keeps 49, making
  // 149. They are at most a and 255 - a, so a sum never passes 255.
  const uint8_t add[4] = {static_cast<uint8_t>(color.b * a / 255),
                          static_cast<uint8_t>(color.g * a / 255),
                          static_cast<uint8_t>(color.r * a / 255), static_cast<uint8_t>(a)};
  if (rect.w <= 0 || rect.h <= 0) return;
  if (a == 255) {
    const uint32_t px = 0xFF000000u | static_cast<uint32_t>(color.r) << 16 |
                        static_cast<uint32_t>(color.g) << 8 | color.b;
    for (int y = 0; y < rect.h; ++y) {
      auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                            static_cast<ptrdiff_t>(rect.y + y) * target->pitch) +
                rect.x;
      std::fill(d, d + rect.w, px);
    }
    return;
  }
  // x / 255 is (x · 0x8081) >> 23 for every x up to 255·255.
  uint8_t lut[256];
  for (uint32_t v = 0; v < 256; ++v) lut[v] = static_cast<uint8_t>(v * keep / 255);
#if defined(__SSE2__)
  const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
  // mulhi_epu16 reads this constant as unsigned. The product of v and keep is at most 65025 and
  // fits 16 bits; taking the high half shifts by 16 and the next step by the other 7: 100·127 =
  // 12700 becomes 6374, then 49.
  const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
  const __m128i add16 =
      _mm_setr_epi16(add[0], add[1], add[2], add[3], add[0], add[1], add[2], add[3]);
  const __m128i zero = _mm_setzero_si128();
  auto scale = [&](__m128i v) {
    return _mm_add_epi16(_mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(v, keep16), magic), 7),
                         add16);
  };
#endif
  for (int y = 0; y < rect.h; ++y) {
    auto* d = static_cast<uint8_t*>(target->pixels) +
              static_cast<ptrdiff_t>(rect.y + y) * target->pitch +
              static_cast<ptrdiff_t>(rect.x) * 4;
    const int bytes = rect.w * 4;
    int i = 0;
#if defined(__SSE2__)
    // Four pixels go at a time and the table does the rest: a row of 6 pixels is 24 bytes, 16 here
    // and 8 below. As i stops at a multiple of 16, i & 3 still picks the right channel.
    for (; i + 16 <= bytes; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      const __m128i lo = scale(_mm_unpacklo_epi8(v, zero)), hi = scale(_mm_unpackhi_epi8(v, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < bytes; ++i) d[i] = static_cast<uint8_t>(lut[d[i]] + add[i & 3]);
  }
}

}  // namespace nw
