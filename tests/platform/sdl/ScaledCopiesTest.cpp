// A capture's scaled pictures: blended from kept scaled copies, they must come out exactly as
// SDL's software renderer draws them itself, from the first shot on and from the kept copies.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/ScaledCopies.h"
#include "platform/sdl/SdlTestSupport.h"

using namespace sdltest;

namespace {

// Soft edges, see-through parts and colours on a clear ground: every kind of pixel a blend meets.
constexpr const char* kBadge =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 30">)"
    R"(<circle cx="14" cy="15" r="11.3" fill="#E0402A"/>)"
    R"(<rect x="18.5" y="4.25" width="19" height="21.5" rx="3" fill="#2A60E0" opacity="0.55"/>)"
    R"(<path d="M2 28 L38 2" stroke="#F4D03F" stroke-width="1.7"/></svg>)";

// A target with every colour and alpha in it, so each blend meets a different pixel.
void FillWithRamp(SDL_Surface* s) {
  auto* px = static_cast<uint32_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const uint32_t v = static_cast<uint32_t>(x * 37 + y * 101);
      px[y * s->pitch / 4 + x] = (v * 2654435761u) ^ (v << 7);
    }
}

std::vector<uint32_t> PixelsOf(SDL_Surface* s) {
  const auto* px = static_cast<const uint32_t*>(s->pixels);
  std::vector<uint32_t> out;
  for (int y = 0; y < s->h; ++y)
    out.insert(out.end(), px + y * s->pitch / 4, px + y * s->pitch / 4 + s->w);
  return out;
}

}  // namespace

// Every source alpha over every kind of target pixel, plain and tinted: BlendCopy from an ARGB
// copy gives what SDL's blitter gives from a raster's own channel order (ABGR, as SDL_image
// makes them).
TEST(ScaledCopies, BlendingACopyGivesWhatSdlsBlitterGives) {
  struct Case {
    const char* name;
    SDL_Color tint;
  };
  const Case cases[] = {
      {"plain", {255, 255, 255, 255}},
      {"coloured", {200, 120, 255, 255}},
      {"half seen", {255, 255, 255, 128}},
      {"coloured and faded", {90, 255, 30, 40}},
  };
  // 256 alphas across, colours down.
  SDL_Surface* raster = SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<uint32_t*>(raster->pixels);
  for (int y = 0; y < 64; ++y)
    for (int a = 0; a < 256; ++a) {
      const uint32_t r = (y * 53 + a) & 255, g = (y * 29 + 3 * a) & 255, b = (255 - y * 4) & 255;
      px[y * raster->pitch / 4 + a] = static_cast<uint32_t>(a) << 24 | b << 16 | g << 8 | r;
    }
  SDL_SetSurfaceBlendMode(raster, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(raster, nullptr, copy, nullptr);  // a reordering
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, 300, 80, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* byCopy = SDL_CreateRGBSurfaceWithFormat(0, 300, 80, 32, SDL_PIXELFORMAT_ARGB8888);
    FillWithRamp(bySdl);
    FillWithRamp(byCopy);
    SDL_SetSurfaceBlendMode(raster, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(raster, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetSurfaceAlphaMod(raster, c.tint.a);
    SDL_Rect at{20, 9, 256, 64};
    SDL_BlitSurface(raster, nullptr, bySdl, &at);
    const SDL_Rect clip{0, 0, 10, 10};
    SDL_SetClipRect(byCopy, &clip);
    nw::BlendCopy(copy, {0, 0, 256, 64}, byCopy, {20, 9}, c.tint);
    SDL_Rect after{};
    SDL_GetClipRect(byCopy, &after);
    EXPECT_TRUE(SDL_RectEquals(&after, &clip)) << "the target's clip is left as it was";
    EXPECT_EQ(PixelsOf(byCopy), PixelsOf(bySdl));
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(byCopy);
  }
  SDL_FreeSurface(raster);
  SDL_FreeSurface(copy);
}

// The same frame through SDL's own scaling and filling and through kept copies and our own
// fills, twice (the second time every copy is kept): the same bytes, whatever the size, place,
// tint, part or clip.
TEST(ScaledCopies, ACaptureDrawsScaledPicturesExactlyAsSdlDoes) {
  TempDir dir("scaled-copies");
  dir.Write("content/art/badge.svg", kBadge);
  SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 9, 7, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(png, nullptr, 0x8000C0FF);
  IMG_SavePNG(png, (dir.str() + "/content/art/dot.png").c_str());
  SDL_FreeSurface(png);
  struct Draw {
    const char* name;
    const char* picture;
    float x, y, w, h;
    nw::Color tint;
    bool flip;
    bool clipped;  // to {40, 30, 200, 100}
    nw::Rect uv;
  };
  const nw::Color white = nw::Color::White();
  const nw::Rect all{0, 0, 1, 1};
  const Draw draws[] = {
      {"enlarged", "badge", 10, 10, 173, 130, white, false, false, all},
      {"shrunk", "badge", 190, 12.6f, 41.3f, 31, white, false, false, all},
      {"between pixels", "badge", 120.7f, 90.2f, 88.9f, 66.6f, white, false, false, all},
      {"faded", "badge", 30, 100, 120, 90, nw::Color{1, 1, 1, 0.45f}, false, false, all},
      {"tinted", "badge", 150, 60, 100, 75, nw::Color{0.3f, 0.9f, 0.5f, 0.8f}, false, false, all},
      {"a part", "badge", 200, 130, 90, 60, white, false, false, {0.25f, 0.1f, 0.5f, 0.7f}},
      {"inside its clip", "badge", 60, 40, 100, 75, white, false, true, all},
      {"across its clip", "badge", 20, 20, 140, 105, white, false, true, all},
      {"past the edge", "badge", 240, -20, 100, 75, white, false, false, all},
      {"mirrored", "badge", 5, 150, 64, 48, white, true, false, all},
      {"a png", "dot", 100, 160, 33, 27, white, false, false, all},
      {"past the edge of its clip", "badge", 30, 10, 160, 120, white, false, true, all},
      {"a quad", nullptr, 12.5f, 30.7f, 200.2f, 50.9f, nw::Color{0.9f, 0.2f, 0.4f, 0.6f}, false,
       false, all},
      {"a quad across its clip", nullptr, 0, 0, 120, 120, nw::Color{0.1f, 0.8f, 0.3f, 0.3f}, false,
       true, all},
      {"a thin quad", nullptr, 50.2f, 5, 0.4f, 150, nw::Color{0, 0, 0, 0.5f}, false, false, all},
      {"an opaque quad", nullptr, 250, 150, 80, 90, nw::Color::Bytes(10, 200, 90), false, false,
       all},
      {"a quad off the canvas", nullptr, 310, 0, 30, 30, white, false, false, all},
  };
  const nw::Rect clip{40, 30, 200, 100};
  auto draw = [&](nw::SdlRenderer& r, const Draw& d) {
    const nw::Rect* at = d.clipped ? &clip : nullptr;
    if (d.picture)
      r.DrawPicture(d.picture, Box(d.x, d.y, d.w, d.h), d.tint, d.flip, at, d.uv);
    else
      r.DrawSolid(Box(d.x, d.y, d.w, d.h), d.tint, at);
  };
  auto frame = [&](nw::SdlRenderer& r) {
    r.BeginFrame(nw::Color::Bytes(30, 60, 90));
    r.DrawSolid(Box(0, 0, 300, 40), nw::Color::Bytes(250, 240, 200), nullptr);
    for (const Draw& d : draws) draw(r, d);
    r.EndFrame();
  };
  SoftCanvas bySdl(300, 220, dir.str() + "/content"), byCopies(300, 220, dir.str() + "/content");
  bySdl.renderer().DrawOneFrame();
  byCopies.renderer().DrawOneFrame(byCopies.surface());
  frame(bySdl.renderer());
  const std::vector<uint32_t> expected = bySdl.Pixels();
  for (int shot = 0; shot < 2; ++shot) {
    SCOPED_TRACE(shot == 0 ? "first shot" : "from kept copies");
    frame(byCopies.renderer());
    EXPECT_EQ(byCopies.Pixels(), expected);
  }
  // One draw at a time, so a difference names its case.
  for (const Draw& d : draws) {
    SCOPED_TRACE(d.name);
    for (SoftCanvas* c : {&bySdl, &byCopies}) {
      c->renderer().BeginFrame(nw::Color::Bytes(30, 60, 90));
      draw(c->renderer(), d);
      c->renderer().EndFrame();
    }
    EXPECT_EQ(byCopies.Pixels(), bySdl.Pixels());
  }
}

// Copies past the budget go, the least recently drawn first; one drawn in this frame stays even
// when it alone is over the budget.
TEST(ScaledCopies, CopiesStayWithinTheirBudget) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* texture =
      SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const SDL_Rect part{0, 0, 16, 16};
  nw::ScaledCopies copies(sdl, 3 * 100 * 100 * 4);
  SDL_Surface* first = copies.Get("a", texture, part, 100, 100, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(copies.Get("a", texture, part, 100, 100, 2), first) << "kept";
  for (int w = 101; w <= 104; ++w) ASSERT_NE(copies.Get("a", texture, part, w, 100, 3), nullptr);
  EXPECT_EQ(copies.bytes(), (101u + 102 + 103 + 104) * 100 * 4)
      << "the oldest went; what frame 3 drew stays, over the budget";
  copies.Get("b", texture, part, 120, 120, 4);
  EXPECT_EQ(copies.bytes(), (104u + 120 * 120 / 100) * 100 * 4) << "the oldest went for it";
  ASSERT_NE(copies.Get("c", texture, part, 300, 300, 5), nullptr) << "alone over the budget";
  EXPECT_EQ(copies.bytes(), 300u * 300 * 4);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

// Every alpha, over every kind of target pixel: BlendFill gives what SDL's software renderer's
// blended fill gives.
TEST(ScaledCopies, BlendFillGivesWhatSdlsFillGives) {
  const SDL_Color colours[] = {{255, 255, 255, 0}, {0, 0, 0, 0}, {200, 37, 140, 0}};
  SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, 67, 61, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* byUs = SDL_CreateRGBSurfaceWithFormat(0, 67, 61, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(bySdl);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  const SDL_Rect rect{3, 2, 61, 57};  // rows of an odd length, away from the edges
  for (SDL_Color c : colours)
    for (int a = 0; a < 256; ++a) {
      c.a = static_cast<Uint8>(a);
      FillWithRamp(bySdl);
      FillWithRamp(byUs);
      SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(sdl, &rect);
      SDL_RenderFlush(sdl);
      nw::BlendFill(byUs, rect, c);
      ASSERT_EQ(PixelsOf(byUs), PixelsOf(bySdl))
          << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b) << " alpha " << a;
    }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(bySdl);
  SDL_FreeSurface(byUs);
}
