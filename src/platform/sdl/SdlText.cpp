/*
 * Turns text into textured quads through two caches. Draw builds a key from what shapes and
 * colours a text and looks up a finished texture; on a miss Build has Place position the glyphs,
 * then composes their coverage into one surface. Coverage comes from GlyphFor, cached by code
 * point, size and weight, so different texts share it. FontFor keeps one font per weight and
 * resizes it on demand, so a font pointer holds its size only until the next call. Draw stamps
 * each entry with the frame and Trim frees stale ones, so both need the same frame counter.
 */
#include "platform/sdl/SdlText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/sdl/SdlPictures.h"
#include "platform/services/Log.h"
#include "platform/text/LineBreak.h"
#include "platform/text/RichText.h"

namespace nw {

namespace {

// Sizes must also fit the ten bits GlyphFor gives them in its key, so this can't go above 1023.
constexpr int kMaxPx = 512;
// On reaching this count GlyphFor empties the whole cache instead of picking single glyphs to
// drop.
constexpr size_t kMaxGlyphs = 8192;
// A text last drawn in frame 100 survives Trim(130) and is freed by Trim(131).
constexpr long kUnusedFrames = 30;
constexpr int kMaxTexture = 8192;
constexpr const char* kFamily = "Noto Sans CJK JP";

// Rounds to whole pixels, at least 1: 23.5 gives 24 and 0.3 gives 1.
int ClampPx(float px) {
  return std::clamp(static_cast<int>(std::lround(px)), 1, kMaxPx);
}

// Clamps before scaling, so out-of-range colours can't wrap round; 0.5 gives 127.5 and rounds to
// 128.
uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Appends the raw bytes of a value, so T must be trivially copyable. Floats are compared bit by
// bit: 0.0 and -0.0 give different keys, which costs only a second texture.
template <class T>
void Put(std::string& key, const T& v) {
  char raw[sizeof(T)];
  std::memcpy(raw, &v, sizeof(T));
  key.append(raw, sizeof(T));
}

// The face of Noto Sans CJK JP in a font collection, or -1.
int FaceIndex(const std::string& path) {
  // Any face tells how many the file holds; the point size plays no part in that or in the family
  // name.
  TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), 12, 0);
  if (!probe) return -1;
  long faces = TTF_FontFaces(probe);
  TTF_CloseFont(probe);
  for (long i = 0; i < faces; ++i) {
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 12, i);
    if (!f) continue;
    // The name belongs to the open font, so it is compared before the font is closed.
    const char* name = TTF_FontFaceFamilyName(f);
    bool match = name && std::strcmp(name, kFamily) == 0;
    TTF_CloseFont(f);
    if (match) return static_cast<int>(i);
  }
  return -1;
}

text::HAlign HorizontalOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return text::HAlign::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return text::HAlign::Right;
    default:
      return text::HAlign::Left;
  }
}

text::VAlign VerticalOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return text::VAlign::Middle;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return text::VAlign::Bottom;
    default:
      return text::VAlign::Top;
  }
}

// Paints coverage in a colour over what is already there (straight, not premultiplied, alpha).
void Compose(uint32_t* dst, int pitchPx, const PlacedGlyph& g, const std::vector<uint8_t>& alpha,
             int originX, int originY) {
  const SDL_Color c = g.color;
  for (int y = 0; y < g.h; ++y) {
    // Nothing is clipped here: Build passes only glyphs that lie wholly inside the surface.
    uint32_t* row = dst + (g.y - originY + y) * pitchPx + (g.x - originX);
    const uint8_t* cov = alpha.data() + y * g.w;
    for (int x = 0; x < g.w; ++x) {
      // Coverage 128 in a colour of alpha 128 gives 64.
      uint32_t sa = cov[x] * c.a / 255;
      if (sa == 0) continue;
      uint32_t d = row[x];
      uint32_t da = d >> 24;
      // An empty pixel has no colour worth mixing in, and full coverage hides what is below, so
      // both cases simply overwrite.
      if (da == 0 || sa == 255) {
        row[x] = (sa << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
        continue;
      }
      // What still shows of the old pixel. With sa 128 over an opaque pixel, keep is 127 and oa
      // 255, so red 255 over red 0 gives 128. As sa is above 0 here, the division by oa is
      // defined, and oa can't pass 255.
      uint32_t keep = da * (255 - sa) / 255;
      uint32_t oa = sa + keep;
      auto mix = [&](uint32_t s, uint32_t dc) { return (s * sa + dc * keep) / oa; };
      row[x] = (oa << 24) | (mix(c.r, (d >> 16) & 255) << 16) | (mix(c.g, (d >> 8) & 255) << 8) |
               mix(c.b, d & 255);
    }
  }
}

}  // namespace

// Searches once per weight and remembers failure too, so a font installed while the game runs is
// not noticed. The statics have no lock; calls belong on one thread.
FontFace FindJapaneseFont(bool bold) {
  static FontFace found[2];
  static bool searched[2] = {false, false};
  int slot = bold ? 1 : 0;
  if (searched[slot]) return found[slot];
  searched[slot] = true;
  const std::string weight = bold ? "Bold" : "Regular";
  const std::string dirs[] = {"/usr/share/fonts/opentype/noto", "/usr/share/fonts/noto-cjk",
                              "/usr/share/fonts/google-noto-cjk"};
  // With an error code, a missing or unreadable folder counts as not found instead of throwing.
  std::error_code ec;
  for (const auto& dir : dirs) {
    std::string ttc = dir + "/NotoSansCJK-" + weight + ".ttc";
    if (std::filesystem::is_regular_file(ttc, ec)) {
      int index = FaceIndex(ttc);
      // A collection without the wanted family falls through to the single-font file in the same
      // folder.
      if (index >= 0) return found[slot] = {ttc, index};
    }
    std::string otf = dir + "/NotoSansCJKjp-" + weight + ".otf";
    if (std::filesystem::is_regular_file(otf, ec)) return found[slot] = {otf, 0};
  }
  return found[slot];
}

TextPainter::TextPainter(SDL_Renderer* renderer, RenderStats& stats)
    : renderer_(renderer), stats_(stats) {
  // When this fails the painter still works, but FontFor returns null, so placements come out
  // empty and nothing is drawn.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) LogError(std::string("text: SDL_ttf cannot start: ") + TTF_GetError());
}

// Textures belong to the renderer, so the painter must be destroyed before it. Fonts are closed
// before TTF_Quit shuts the library down.
TextPainter::~TextPainter() {
  for (auto& [key, e] : texts_) SDL_DestroyTexture(e.texture);
  for (Font& f : fonts_)
    if (f.font) TTF_CloseFont(f.font);
  if (ttfReady_) TTF_Quit();
}

// One open font per weight, set to the size asked for: each open face of the collection holds
// megabytes, and the game asks for many sizes.
TTF_Font* TextPainter::FontFor(int px, bool bold) {
  if (!ttfReady_) return nullptr;
  Font& slot = fonts_[bold ? 1 : 0];
  if (!slot.font && !slot.failed) slot = Open(px, bold);
  if (!slot.font) return nullptr;
  // Resizing only on a real change keeps SDL_ttf's own glyph cache. If it fails, px keeps its old
  // value and the caller gets null rather than a font of the wrong size.
  if (slot.px != px && TTF_SetFontSize(slot.font, px) == 0) slot.px = px;
  return slot.px == px ? slot.font : nullptr;
}

TextPainter::Font TextPainter::Open(int px, bool bold) {
  Font out;
  // Every early return leaves the slot marked failed, so FontFor doesn't search or log again.
  out.failed = true;
  FontFace face = FindJapaneseFont(bold);
  bool fakeBold = false;
  // Without a bold file the regular face is opened and SDL_ttf thickens it.
  if (face.path.empty() && bold) {
    face = FindJapaneseFont(false);
    fakeBold = true;
  }
  if (face.path.empty()) {
    if (!warned_) LogError("text: Noto Sans CJK JP not found (install fonts-noto-cjk); no text");
    warned_ = true;
    return out;
  }
  TTF_Font* f = TTF_OpenFontIndex(face.path.c_str(), px, face.index);
  if (!f) {
    if (!warned_) LogError("text: cannot open " + face.path + ": " + TTF_GetError());
    warned_ = true;
    return out;
  }
  if (fakeBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  return {f, px, false};
}

// Works in two stages: the advance is read on first request, the bitmap only once a caller wants
// to draw. The reference lasts until a later call empties the cache, so use it before asking for
// another glyph.
TextPainter::Glyph& TextPainter::GlyphFor(char32_t cp, int px, bool bold, bool withBitmap) {
  // Code points take bits 0 to 20, the size bits 21 to 30, bold bit 31. 'A' (0x41) at 32 px in
  // bold gives 0x84000041.
  uint64_t key = uint64_t(cp) | (uint64_t(px) << 21) | (uint64_t(bold) << 31);
  auto it = glyphs_.find(key);
  if (it == glyphs_.end()) {
    if (glyphs_.size() >= kMaxGlyphs) glyphs_.clear();
    it = glyphs_.emplace(key, Glyph{}).first;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // Control characters keep an advance of 0. A space is measured here but not rendered below.
    TTF_Font* f = cp >= 0x20 ? FontFor(px, bold) : nullptr;
    if (f && TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) == 0)
      it->second.advance = advance;
  }
  Glyph& g = it->second;
  if (!withBitmap || g.drawn) return g;
  // Set before rendering, so a glyph that is blank or fails is not tried again on each draw.
  g.drawn = true;
  TTF_Font* f = cp > 0x20 ? FontFor(px, bold) : nullptr;
  // Rendered in white because only the alpha is kept; Compose adds the colour, so one bitmap
  // serves all colours.
  SDL_Surface* s = f ? TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255}) : nullptr;
  if (!s) return g;
  ++stats_.glyphRenders;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance);
  // The bitmap's left edge is where the pen starts, moved left by any overhang; its top is the
  // font's ascent above the baseline. Only the inked part is kept.
  SDL_LockSurface(s);
  const auto* px32 = static_cast<const uint32_t*>(s->pixels);
  int pitch = s->pitch / 4;
  // The bounds start inside out; x1 stays -1 when no pixel has ink, and then w stays 0 and Place
  // skips the glyph.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (px32[y * pitch + x] >> 24) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 >= 0) {
    g.w = x1 - x0 + 1;
    g.h = y1 - y0 + 1;
    // With minx -2 and ink from column 0, dx is -2; with minx 3 and ink from column 3, dx is 3.
    g.dx = x0 - std::max(0, -minx);
    // Ink starting at row 10 under an ascent of 40 gives -30, that is 30 pixels above the
    // baseline.
    g.dy = y0 - TTF_FontAscent(f);
    g.alpha.resize(size_t(g.w) * g.h);
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x)
        g.alpha[size_t(y) * g.w + x] = static_cast<uint8_t>(px32[(y0 + y) * pitch + x0 + x] >> 24);
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return g;
}

// Lays out the whole text whatever visibleChars says; Build does the hiding. Measuring and drawing
// both go through GlyphFor with the same whole pixel size, so the advances fit the bitmaps.
TextPlacement TextPainter::Place(const TextDraw& t, float boxW, float boxH, float unitPx) {
  TextPlacement out;
  const int basePx = ClampPx(t.fontPx);
  TTF_Font* base = FontFor(basePx, t.bold);
  if (!base) return out;
  std::vector<text::TextRun> runs;
  if (t.rich)
    runs = text::ParseRichText(t.text);
  else
    runs.push_back({text::DecodeUtf8(t.text), {}});
  for (auto& run : runs) {
    // The text's own bold can't be switched off by a run. A run size of 20 at unitPx 1.5 becomes
    // 30 pixels.
    run.style.bold = run.style.bold || t.bold;
    if (run.style.size) run.style.size = static_cast<float>(ClampPx(*run.style.size * unitPx));
  }
  auto pxOf = [&](const text::Style& s) { return s.size ? static_cast<int>(*s.size) : basePx; };

  // Line heights follow the font's own line spacing, as a text box of the game expects.
  const float skip = static_cast<float>(TTF_FontLineSkip(base)) / basePx;
  const float ascent = static_cast<float>(TTF_FontAscent(base)) / basePx;
  text::LayoutOptions options;
  // A box narrower than one pixel is laid out without a width limit.
  if (t.wrap && boxW >= 1) options.maxWidth = boxW;
  options.defaultSize = static_cast<float>(basePx);
  options.lineSpacing = t.lineSpacing * skip;
  text::MeasureFn measure = [&](char32_t cp, const text::Style& s) {
    return static_cast<float>(GlyphFor(cp, pxOf(s), s.bold, false).advance);
  };
  text::TextLayout layout = text::LayoutText(runs, measure, options);

  // The text's own alpha stays out, as Draw applies it; otherwise each step of a fade would need a
  // new texture.
  const SDL_Color baseColor{Byte(t.color.r), Byte(t.color.g), Byte(t.color.b), 255};
  const float top = text::AlignOffsetY(layout, boxH, VerticalOf(t.alignment));
  const text::HAlign h = HorizontalOf(t.alignment);
  out.x0 = out.y0 = std::numeric_limits<int>::max();
  out.x1 = out.y1 = std::numeric_limits<int>::min();
  for (size_t n = 0; n < layout.lines.size(); ++n) {
    const text::Line& line = layout.lines[n];
    int left = static_cast<int>(std::lround(text::AlignOffsetX(line, boxW, h)));
    // Half of the height beyond the font's line spacing goes above the text. For height 72, size
    // 40, skip 1.45 and ascent 1.15 that is (72 - 58) / 2 + 46 = 53 below the line's top.
    int baseline = static_cast<int>(
        std::lround(top + line.y + (line.height - line.size * skip) / 2 + line.size * ascent));
    for (const auto& g : line.glyphs) {
      int px = pxOf(g.style);
      const Glyph& bmp = GlyphFor(g.cp, px, g.style.bold, true);
      if (bmp.w == 0) continue;
      PlacedGlyph p;
      p.cp = g.cp;
      p.index = g.index;
      p.line = n;
      p.x = left + static_cast<int>(std::lround(g.x)) + bmp.dx;
      p.y = baseline + bmp.dy;
      p.w = bmp.w;
      p.h = bmp.h;
      p.px = px;
      p.bold = g.style.bold;
      p.color = baseColor;
      // A run's colour replaces the base colour, and its alpha is baked into the texture.
      if (g.style.color) {
        const Color& c = *g.style.color;
        p.color = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
      }
      out.x0 = std::min(out.x0, p.x);
      out.y0 = std::min(out.y0, p.y);
      out.x1 = std::max(out.x1, p.x + p.w);
      out.y1 = std::max(out.y1, p.y + p.h);
      out.glyphs.push_back(p);
    }
  }
  if (out.glyphs.empty()) out.x0 = out.y0 = out.x1 = out.y1 = 0;
  return out;
}

TextPainter::Entry TextPainter::Build(const TextDraw& t, float boxW, float boxH, float unitPx) {
  Entry e;
  TextPlacement place = Place(t, boxW, boxH, unitPx);
  // A negative count means the whole text.
  const size_t shown =
      t.visibleChars < 0 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(t.visibleChars);
  // While only blanks are revealed there is nothing to paint, and the entry keeps a null texture.
  bool any = std::any_of(place.glyphs.begin(), place.glyphs.end(),
                         [&](const PlacedGlyph& g) { return g.index < shown; });
  if (!any) return e;
  // The texture covers the ink of the whole text, so a half-typed text sits exactly where the
  // finished one will.
  e.x0 = place.x0;
  e.y0 = place.y0;
  e.w = std::min(place.x1 - place.x0, kMaxTexture);
  e.h = std::min(place.y1 - place.y0, kMaxTexture);
  // SDL hands out the surface zeroed, which Compose takes as fully transparent. The format matches
  // the way Compose packs its pixels.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, e.w, e.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return e;
  SDL_LockSurface(s);
  auto* pixels = static_cast<uint32_t*>(s->pixels);
  const int pitch = s->pitch / 4;
  for (const auto& g : place.glyphs) {
    if (g.index >= shown) continue;
    // A glyph crossing the edge of a size-limited surface is left out whole, because Compose would
    // write past the end.
    if (g.x < e.x0 || g.y < e.y0 || g.x + g.w > e.x0 + e.w || g.y + g.h > e.y0 + e.h) continue;
    Compose(pixels, pitch, g, GlyphFor(g.cp, g.px, g.bold, true).alpha, e.x0, e.y0);
  }
  SDL_UnlockSurface(s);
  e.texture = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (e.texture) {
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    ++stats_.textRenders;
  }
  return e;
}

void TextPainter::Draw(const TextDraw& t, float unitPx, long frame) {
  // An invisible text isn't stamped either, so its texture may be trimmed during a long pause.
  if (t.text.empty() || t.visibleChars == 0 || t.color.a <= 0) return;
  // Corner 0 is bottom left, 1 top left and 3 bottom right. From them come unit vectors along the
  // text (u) and down it (v), which carry rotation and mirroring; a collapsed side gets an upright
  // axis instead of a division by zero.
  const Vec2 bl = t.rect[0], tl = t.rect[1], br = t.rect[3];
  const float boxW = (br - bl).Length(), boxH = (bl - tl).Length();
  const Vec2 u = boxW > 1e-4f ? (br - bl) / boxW : Vec2{1, 0};
  const Vec2 v = boxH > 1e-4f ? (bl - tl) / boxH : Vec2{0, 1};

  // The key must hold everything Build uses, or a stale texture would be shown. Position, rotation
  // and alpha are left out because they only affect the quad.
  std::string key = t.text;
  key.push_back('\0');
  // The rounded size is stored, so 23.6 and 24.2 share one texture.
  Put(key, ClampPx(t.fontPx));
  Put(key, static_cast<int>(t.alignment));
  Put(key, static_cast<uint8_t>((t.rich ? 1 : 0) | (t.bold ? 2 : 0) | (t.wrap ? 4 : 0)));
  Put(key, t.lineSpacing);
  Put(key, boxW);
  Put(key, boxH);
  Put(key, unitPx);
  Put(key, t.visibleChars);
  Put(key, Byte(t.color.r));
  Put(key, Byte(t.color.g));
  Put(key, Byte(t.color.b));
  auto it = texts_.find(key);
  // Entries without a texture are stored as well, which saves laying out a blank text every frame.
  if (it == texts_.end()) it = texts_.emplace(std::move(key), Build(t, boxW, boxH, unitPx)).first;
  Entry& e = it->second;
  e.lastUsed = frame;
  if (!e.texture) return;

  Vec2 origin = tl + u * static_cast<float>(e.x0) + v * static_cast<float>(e.y0);
  // An upright, unscaled text lands on whole pixels, so its glyphs stay sharp.
  bool upright = std::fabs(u.x - 1) < 1e-4f && std::fabs(u.y) < 1e-4f && std::fabs(v.x) < 1e-4f &&
                 std::fabs(v.y - 1) < 1e-4f;
  if (upright) origin = {std::round(origin.x), std::round(origin.y)};
  const Vec2 du = u * static_cast<float>(e.w), dv = v * static_cast<float>(e.h);
  const Vec2 corners[4] = {origin, origin + du, origin + du + dv, origin + dv};
  const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // White leaves the baked colours alone; the vertex alpha multiplies the texture's alpha.
  const SDL_Color c{255, 255, 255, Byte(t.color.a)};
  SDL_Vertex verts[4];
  for (int i = 0; i < 4; ++i) verts[i] = {{corners[i].x, corners[i].y}, c, {uvs[i][0], uvs[i][1]}};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, e.texture, verts, 4, kIndices, 6);
}

void TextPainter::Trim(long frame) {
  std::erase_if(texts_, [&](auto& kv) {
    if (kv.second.lastUsed >= frame - kUnusedFrames) return false;
    SDL_DestroyTexture(kv.second.texture);
    return true;
  });
}

}  // namespace nw
