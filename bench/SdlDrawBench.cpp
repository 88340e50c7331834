// Frame cost of drawing 500 pictures and 100 texts through the engine (the scene's draw walk and
// the SDL renderer with its picture and text caches), against the same SDL calls made directly
// with textures made beforehand. Both draw with SDL's software renderer into a surface, as the
// headless screenshot does, and take turns within one run; the counter "ratio" is engine/direct.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/sdl/SdlPictures.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"
#include "platform/ui/UI.h"

namespace {

constexpr int kWidth = 750, kHeight = 1624;  // a phone screen at two pixels a point
constexpr int kPictures = 500;
const char* const kArt[] = {"ui/coin",     "ui/bag_slot",   "title/star",  "ui/close",
                            "ui/badge",    "ui/next_arrow", "icon:key",    "icon:dog-face",
                            "ui/settings", "icon:sparkles", "title/cloud", "ui/back_arrow"};

// A grid of pictures in a few sizes, with labels spread over it.
std::string Scene(int texts) {
  std::ostringstream y;
  y << "objects:\n  - name: Canvas\n    components: [{type: Canvas}]\n    children:\n";
  const int columns = 20;
  for (int i = 0; i < kPictures; ++i) {
    const int size = 28 + (i % 3) * 8;
    y << "      - name: Pic" << i << "\n        rect: {pos: [" << -180 + (i % columns) * 18.5
      << ", " << 380 - (i / columns) * 30 << "], size: [" << size << ", " << size
      << "]}\n        components: [{type: Image, sprite: \"" << kArt[i % std::size(kArt)]
      << "\"}]\n";
  }
  for (int i = 0; i < texts; ++i)
    y << "      - name: Label" << i << "\n        rect: {pos: [" << -140 + (i % 5) * 70 << ", "
      << 390 - (i / 5) * 40
      << "], size: [68, 24]}\n        components: [{type: Text, text: \"ラベル" << i
      << "\", fontSize: 14, color: \"#202033\", alignment: MiddleCenter}]\n";
  return y.str();
}

// What the engine asks to draw in one frame, to make the same calls by hand.
class Recorder : public nw::IRenderer {
 public:
  explicit Recorder(nw::IRenderer& sizes) : sizes_(sizes) {}
  struct Picture {
    std::string name;
    nw::Quad quad;
    nw::Color tint;
  };
  std::vector<Picture> pictures;
  std::vector<nw::TextDraw> texts;

  void BeginFrame(nw::Color) override {}
  void DrawPicture(const std::string& picture, const nw::Quad& q, nw::Color tint, bool,
                   const nw::Rect*, nw::Rect) override {
    pictures.push_back({picture, q, tint});
  }
  void DrawSolid(const nw::Quad&, nw::Color, const nw::Rect*) override {}
  void DrawText(const nw::TextDraw& text, const nw::Rect*) override { texts.push_back(text); }
  void EndFrame() override {}
  nw::Vec2 PictureSize(const std::string& picture) override { return sizes_.PictureSize(picture); }

 private:
  nw::IRenderer& sizes_;
};

// A software renderer drawing into its own surface.
struct Canvas {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ~Canvas() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The direct way: textures made once, then per frame a clear and one call per draw, the call the
// engine makes for it: a copy for an upright picture, a textured quad for a text.
class DirectDraw {
 public:
  DirectDraw(SDL_Renderer* sdl, const Recorder& frame, const std::string& contentDir,
             const std::string& iconDir)
      : sdl_(sdl) {
    TTF_Init();
    for (const auto& p : frame.pictures) {
      const float w = (p.quad[3] - p.quad[0]).Length(), h = (p.quad[1] - p.quad[0]).Length();
      auto b = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
      const nw::Vec2 centre = (p.quad[0] + p.quad[2]) * 0.5f;
      pictures_.push_back({Texture(p.name, w, h, contentDir, iconDir),
                           {centre.x - w / 2, centre.y - h / 2, w, h},
                           {b(p.tint.r), b(p.tint.g), b(p.tint.b), b(p.tint.a)}});
    }
    const nw::FontFace face = nw::FindJapaneseFont(false);
    for (const auto& t : frame.texts) {
      const int px = static_cast<int>(std::lround(t.fontPx));
      TTF_Font*& font = fonts_[px];
      if (!font) font = TTF_OpenFontIndex(face.path.c_str(), px, face.index);
      SDL_Surface* s =
          font ? TTF_RenderUTF8_Blended(font, t.text.c_str(), {32, 32, 51, 255}) : nullptr;
      if (!s) continue;
      // The texture holds only the inked part of the line, as the engine's text textures do,
      // and is drawn pixel for pixel, centred in the text's box as the labels are aligned.
      SDL_Rect ink = InkOf(s);
      SDL_Surface* inked =
          SDL_CreateRGBSurfaceWithFormat(0, ink.w, ink.h, 32, SDL_PIXELFORMAT_ARGB8888);
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_BlitSurface(s, &ink, inked, nullptr);
      SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl_, inked);
      SDL_FreeSurface(inked);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      owned_.push_back(tex);
      const nw::Vec2 centre = (t.rect[0] + t.rect[2]) * 0.5f;
      const float x = std::round(centre.x - s->w / 2.0f) + static_cast<float>(ink.x);
      const float y = std::round(centre.y - s->h / 2.0f) + static_cast<float>(ink.y);
      const float w = static_cast<float>(ink.w), h = static_cast<float>(ink.h);
      // Corners and texture coordinates in the order the engine's text painter gives them.
      const SDL_Color white{255, 255, 255, 255};
      texts_.push_back(
          {tex,
           {SDL_Vertex{{x, y}, white, {0, 0}}, SDL_Vertex{{x + w, y}, white, {1, 0}},
            SDL_Vertex{{x + w, y + h}, white, {1, 1}}, SDL_Vertex{{x, y + h}, white, {0, 1}}}});
      SDL_FreeSurface(s);
    }
  }
  ~DirectDraw() {
    for (SDL_Texture* t : owned_) SDL_DestroyTexture(t);
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
    TTF_Quit();
  }
  DirectDraw(const DirectDraw&) = delete;
  DirectDraw& operator=(const DirectDraw&) = delete;

  void Frame() {
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    for (auto& p : pictures_) {
      if (!p.texture) continue;
      SDL_SetTextureColorMod(p.texture, p.tint.r, p.tint.g, p.tint.b);
      SDL_SetTextureAlphaMod(p.texture, p.tint.a);
      SDL_RenderCopyF(sdl_, p.texture, nullptr, &p.dst);
    }
    for (auto& t : texts_) SDL_RenderGeometry(sdl_, t.texture, t.v.data(), 4, kIndices, 6);
    SDL_RenderFlush(sdl_);
  }
  size_t draws() const { return pictures_.size() + texts_.size(); }

 private:
  struct Picture {
    SDL_Texture* texture;
    SDL_FRect dst;
    SDL_Color tint;
  };
  struct TextQuad {
    SDL_Texture* texture;
    std::array<SDL_Vertex, 4> v;
  };

  // The part of a rendered line that has ink.
  static SDL_Rect InkOf(SDL_Surface* s) {
    SDL_LockSurface(s);
    const auto* px = static_cast<const Uint32*>(s->pixels);
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        if (px[y * s->pitch / 4 + x] >> 24) {
          x0 = std::min(x0, x), x1 = std::max(x1, x);
          y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    SDL_UnlockSurface(s);
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }

  // One texture per picture and drawn size, rasterised at the size the engine's cache uses.
  SDL_Texture* Texture(const std::string& name, float w, float h, const std::string& contentDir,
                       const std::string& iconDir) {
    const std::string key =
        name + "@" + std::to_string(std::lround(w)) + "x" + std::to_string(std::lround(h));
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    const std::string path = name.rfind("icon:", 0) == 0 ? iconDir + "/" + name.substr(5) + ".svg"
                                                         : contentDir + "/art/" + name + ".svg";
    const std::string svg = ReadFile(path);
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    const nw::Vec2 natural = nw::SvgNaturalSize(svg);
    const float scale =
        static_cast<float>(nw::RasterBucket(std::max(w, h))) / std::max(natural.x, natural.y);
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, static_cast<int>(std::ceil(natural.x * scale - 1e-3f)),
                                         static_cast<int>(std::ceil(natural.y * scale - 1e-3f)));
    SDL_RWclose(rw);
    SDL_Texture* tex = s ? SDL_CreateTextureFromSurface(sdl_, s) : nullptr;
    SDL_FreeSurface(s);
    if (tex) {
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
      owned_.push_back(tex);
    }
    return textures_[key] = tex;
  }

  SDL_Renderer* sdl_;
  std::vector<Picture> pictures_;
  std::vector<TextQuad> texts_;
  std::vector<SDL_Texture*> owned_;
  std::map<std::string, SDL_Texture*> textures_;
  std::map<int, TTF_Font*> fonts_;
};

void BM_DrawEngineVsDirect(benchmark::State& state) {
  bench::TempDir dir("draw");
  const int texts = static_cast<int>(state.range(0));
  dir.Write("content/scenes/Draw.yaml", Scene(texts));
  const std::string art = nw::DefaultContentDir();
  const std::string icons = nw::DefaultIconDir();
  nw::World world;
  world.resources().SetContentDir((dir.path() / "content").string());
  world.SetScreenSize(kWidth, kHeight);
  if (!world.LoadSceneNow("Draw")) {
    state.SkipWithError("the scene did not load");
    return;
  }
  world.Step(1.0f / 60.0f);

  Canvas engineCanvas, directCanvas;
  nw::SdlRenderer engine(engineCanvas.sdl, art, icons);
  engine.SetUnitScale(static_cast<float>(kWidth) / 375.0f);
  world.SetRenderer(&engine);
  // A few frames first, so every picture has settled at its size and is cached.
  for (int i = 0; i < 5; ++i) {
    nw::RenderWorld(world, engine);
    SDL_RenderFlush(engineCanvas.sdl);
  }
  Recorder recorder(engine);
  nw::RenderWorld(world, recorder);
  // Checked before the direct side reads the same pictures, which it could not do without them.
  if (recorder.pictures.size() != kPictures ||
      recorder.texts.size() != static_cast<size_t>(texts) || engine.stats().missing > 0) {
    state.SkipWithError("the scene does not draw what it should");
    return;
  }
  DirectDraw direct(directCanvas.sdl, recorder, art, icons);
  const nw::RenderStats before = engine.stats();

  bench::Paired paired;
  for (auto _ : state)
    paired.Iteration(
        state,
        [&] {
          nw::RenderWorld(world, engine);
          SDL_RenderFlush(engineCanvas.sdl);
        },
        [&] { direct.Frame(); });
  paired.Report(state, "engine", "direct");
  state.counters["draws"] = static_cast<double>(direct.draws());
  // A steady frame makes no new textures.
  state.counters["new_textures"] =
      static_cast<double>(engine.stats().rasterised - before.rasterised +
                          engine.stats().textRenders - before.textRenders);
  world.SetRenderer(nullptr);
}
// 500 pictures with 100 texts; and the pictures alone, to tell the two apart.
BENCHMARK(BM_DrawEngineVsDirect)
    ->ArgName("texts")
    ->Arg(100)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
