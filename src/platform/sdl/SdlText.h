// Texts drawn with SDL2_ttf in Noto Sans CJK JP. A text is laid out with the game's rich-text
// and Japanese line-breaking rules (text/RichText.h, text/LineBreak.h), its glyphs are composed
// into one texture, and the texture is reused for as long as the text, its size, box and colour
// stay the same; only the alpha can change freely (fades), as it is applied when drawing.
//
// Typing lays out the whole text and shows only the first characters, so every glyph already
// stands where it will stay.
#pragma once
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Renderer.h"

namespace nw {

struct RenderStats;

// Where one glyph's bitmap lands: pixels from the top-left of the text's box, y down.
struct PlacedGlyph {
  char32_t cp = 0;
  std::size_t index = 0;  // visible-character index in the whole text
  std::size_t line = 0;
  int x = 0, y = 0, w = 0, h = 0;
  int px = 0;  // font size used
  bool bold = false;
  SDL_Color color{255, 255, 255, 255};
};

struct TextPlacement {
  std::vector<PlacedGlyph> glyphs;     // glyphs that leave ink, of the whole text
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // their bounds in the box
};

// The font files of Noto Sans CJK JP: path and face index ("" when not installed).
struct FontFace {
  std::string path;
  int index = 0;
};
FontFace FindJapaneseFont(bool bold);

class TextPainter {
 public:
  TextPainter(SDL_Renderer* renderer, RenderStats& stats);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Lays a text out in a box of boxW × boxH pixels. `unitPx` converts <size=N> to pixels.
  TextPlacement Place(const TextDraw& t, float boxW, float boxH, float unitPx);
  // Draws the text over its quad (rotated and mirrored with it).
  void Draw(const TextDraw& t, float unitPx, long frame);
  // Frees the textures of texts no longer drawn.
  void Trim(long frame);

 private:
  struct Glyph {
    int advance = 0;
    bool drawn = false;                // bitmap made
    int dx = 0, dy = 0, w = 0, h = 0;  // bitmap from the pen position on the baseline
    std::vector<uint8_t> alpha;
  };
  struct Font {
    TTF_Font* font = nullptr;
    int px = 0;           // the size it is set to
    bool failed = false;  // not found or not readable: not tried again
  };
  struct Entry {
    SDL_Texture* texture = nullptr;  // nullptr: nothing to show
    int x0 = 0, y0 = 0, w = 0, h = 0;
    long lastUsed = 0;
  };

  // The font of that weight set to `px` pixels (valid until the next call).
  TTF_Font* FontFor(int px, bool bold);
  Font Open(int px, bool bold);
  Glyph& GlyphFor(char32_t cp, int px, bool bold, bool withBitmap);
  Entry Build(const TextDraw& t, float boxW, float boxH, float unitPx);

  SDL_Renderer* renderer_;
  RenderStats& stats_;
  bool ttfReady_ = false;
  bool warned_ = false;
  Font fonts_[2];  // regular, bold
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unordered_map<std::string, Entry> texts_;
};

}  // namespace nw
