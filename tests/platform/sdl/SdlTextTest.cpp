// Texts through SDL2_ttf and Noto Sans CJK JP: wrapping in the box, typing that keeps glyphs in
// place, rich-text colours and weight, alignment and the text texture cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/sdl/SdlTestSupport.h"

using namespace sdltest;

namespace {

// Lays out Japanese text in a box and checks the result from two sides. Place returns glyph boxes
// relative to the text's own rectangle, which the wrapping, rich-text and alignment tests measure
// directly. The typing and cache tests go on to draw through BeginFrame, DrawText and EndFrame,
// then read back the canvas's pixels or its count of text renders. Each test gets a fresh fixture,
// so no cached texture or count carries over from one to the next.
constexpr const char* kLong =
    "きょうは朝から雨がふっていたので、ぼくは部屋で本を読みながら、窓の外をながめていました。";

nw::TextDraw MakeText(const std::string& s, float px, nw::Quad rect) {
  nw::TextDraw t;
  t.text = s;
  t.fontPx = px;
  t.rect = rect;
  t.color = nw::Color::White();
  return t;
}

// Groups the glyphs by the line number the layout gave them, so the map's size is the number of
// lines that hold at least one glyph.
std::map<size_t, std::vector<nw::PlacedGlyph>> Lines(const nw::TextPlacement& p) {
  std::map<size_t, std::vector<nw::PlacedGlyph>> lines;
  for (const auto& g : p.glyphs) lines[g.line].push_back(g);
  return lines;
}

// The folder is declared before the canvas because members are built in that order and destroyed
// in reverse: the renderer gets a folder that exists and is gone before it is removed.
class SdlTextTest : public ::testing::Test {
 protected:
  SdlTextTest() : dir_("sdl-text"), canvas_(400, 300, dir_.str()) {}
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so a missing font gives this one
    // message and not a string of layout failures. It sits in SetUp because gtest's fatal
    // assertions cannot be used in a constructor.
    ASSERT_FALSE(nw::FindJapaneseFont(false).path.empty()) << "Noto Sans CJK JP is not installed";
  }
  TempDir dir_;
  SoftCanvas canvas_;
};

}  // namespace

TEST_F(SdlTextTest, ALongJapaneseLineWrapsWithinItsBoxAndKeepsKinsoku) {
  const float px = 24, width = 200;
  nw::TextDraw t = MakeText(kLong, px, Box(0, 0, width, 300));
  nw::TextPlacement placed = canvas_.renderer().text().Place(t, width, 300, 1);
  auto lines = Lines(placed);
  ASSERT_GE(lines.size(), 4u);
  const std::set<char32_t> neverFirst = {U'、', U'。', U'ょ', U'っ'};
  for (const auto& [row, glyphs] : lines) {
    // The line's first character is taken by lowest text index, so the check does not depend on
    // the order of the glyph list.
    auto first = std::min_element(glyphs.begin(), glyphs.end(),
                                  [](auto& a, auto& b) { return a.index < b.index; });
    EXPECT_FALSE(neverFirst.count(first->cp)) << "line " << row << " starts with a closing mark";
    for (const auto& g : glyphs) {
      EXPECT_GE(g.x, 0);
      EXPECT_LE(g.x + g.w, width + 1) << "glyph " << g.index << " leaves the box";
    }
  }
  t.wrap = false;
  nw::TextPlacement unwrapped = canvas_.renderer().text().Place(t, width, 300, 1);
  EXPECT_EQ(Lines(unwrapped).size(), 1u);
  // Without wrapping the box no longer limits the line: its ink has to run past 600, three times
  // the box's 200.
  EXPECT_GT(unwrapped.x1, width * 3);
}

TEST_F(SdlTextTest, TypingShowsTheFirstGlyphsExactlyWhereTheFullTextHasThem) {
  nw::SdlRenderer& r = canvas_.renderer();
  nw::TextDraw t =
      MakeText(std::string("<b>こんにちは</b>、<color=#FF8800>世界</color>！\n") + kLong, 22,
               Box(20, 20, 360, 260));
  t.alignment = nw::TextAnchor::MiddleCenter;
  nw::TextPlacement placed = r.text().Place(t, 360, 260, 1);
  // The counts stop at different places: 1 is a lone bold glyph, 7 (tags not counted) ends between
  // the two orange characters, and 12 and 30 reach into the wrapped long line. As the text is
  // centred, a layout made from only the typed part would shift and show up as differing pixels.
  for (int shown : {1, 7, 12, 30}) {
    t.visibleChars = -1;
    r.BeginFrame(nw::Color::Black());
    r.DrawText(t, nullptr);
    r.EndFrame();
    std::vector<uint32_t> full = canvas_.Pixels();
    t.visibleChars = shown;
    r.BeginFrame(nw::Color::Black());
    r.DrawText(t, nullptr);
    r.EndFrame();
    std::vector<uint32_t> typed = canvas_.Pixels();

    std::vector<bool> inShown(full.size(), false);
    for (const auto& g : placed.glyphs) {
      if (g.index >= static_cast<size_t>(shown)) continue;
      for (int y = g.y; y < g.y + g.h; ++y)
        for (int x = g.x; x < g.x + g.w; ++x) {
          // Glyph positions are relative to the box, which starts at (20, 20) on the 400x300
          // canvas. This check keeps the index below within the vector: a glyph pixel at (0, 0)
          // becomes 20 * 400 + 20 = 8020.
          ASSERT_TRUE(x >= -20 && x < 380 && y >= -20 && y < 280) << "glyph off the canvas";
          inShown[(20 + y) * 400 + 20 + x] = true;
        }
    }
    // Inside the shown glyphs' boxes the typed frame must equal the full one; outside them it must
    // stay black. The mask drops alpha, so opaque black is not ink. The ink count keeps two blank
    // frames from passing as equal.
    int differing = 0, strayInk = 0, ink = 0;
    for (size_t i = 0; i < full.size(); ++i) {
      if (inShown[i]) {
        differing += typed[i] != full[i];
        ink += (typed[i] & 0xFFFFFF) != 0;
      } else {
        strayInk += (typed[i] & 0xFFFFFF) != 0;
      }
    }
    EXPECT_EQ(differing, 0) << shown << " characters typed";
    EXPECT_EQ(strayInk, 0) << shown << " characters typed";
    EXPECT_GT(ink, 20) << shown << " characters typed";
  }
}

TEST_F(SdlTextTest, RichTextRunsKeepTheirColourAndWeight) {
  nw::TextDraw t = MakeText("<b>太</b><color=#FF880080>色</color>字", 30, Box(0, 0, 300, 60));
  t.color = nw::Color::Bytes(10, 20, 30);
  nw::TextPlacement placed = canvas_.renderer().text().Place(t, 300, 60, 1);
  ASSERT_EQ(placed.glyphs.size(), 3u);
  const auto& bold = placed.glyphs[0];
  const auto& orange = placed.glyphs[1];
  const auto& plain = placed.glyphs[2];
  EXPECT_TRUE(bold.bold);
  EXPECT_FALSE(plain.bold);
  // The tag's eight digits carry alpha last: FF, 88, 00, 80 become 255, 136, 0, 128. After the
  // closing tag the text's own colour applies again, fully opaque.
  EXPECT_EQ((std::array<int, 4>{orange.color.r, orange.color.g, orange.color.b, orange.color.a}),
            (std::array<int, 4>{255, 136, 0, 128}));
  EXPECT_EQ((std::array<int, 4>{plain.color.r, plain.color.g, plain.color.b, plain.color.a}),
            (std::array<int, 4>{10, 20, 30, 255}));
  // Neighbouring boxes may overlap by less than two pixels, but the runs must stay in reading
  // order.
  EXPECT_LT(bold.x + bold.w, orange.x + 2);
  EXPECT_LT(orange.x + orange.w, plain.x + 2);
}

TEST_F(SdlTextTest, AlignmentPlacesTheInkInTheBox) {
  const float w = 300, h = 200, px = 24;
  struct Case {
    nw::TextAnchor anchor;
    int column, row;  // -1 start, 0 centre, 1 end
  } cases[] = {
      {nw::TextAnchor::UpperLeft, -1, -1},  {nw::TextAnchor::UpperCenter, 0, -1},
      {nw::TextAnchor::MiddleCenter, 0, 0}, {nw::TextAnchor::MiddleRight, 1, 0},
      {nw::TextAnchor::LowerLeft, -1, 1},   {nw::TextAnchor::LowerRight, 1, 1},
  };
  for (const auto& c : cases) {
    nw::TextDraw t = MakeText("テストです", px, Box(0, 0, w, h));
    t.alignment = c.anchor;
    nw::TextPlacement p = canvas_.renderer().text().Place(t, w, h, 1);
    float cx = (p.x0 + p.x1) / 2.0f, cy = (p.y0 + p.y1) / 2.0f;
    int label = static_cast<int>(c.anchor);
    // The side of the ink that is compared follows the anchor: its near side for a start, its
    // middle for a centre, its far side for an end. For a centred column that is 150 in the 300
    // wide box.
    float gotX = c.column < 0 ? p.x0 : c.column == 0 ? cx : p.x1;
    float wantX = c.column < 0 ? 0 : c.column == 0 ? w / 2 : w;
    EXPECT_NEAR(gotX, wantX, 4) << label;
    // Ink sits a little inside the line: below its top, above its bottom.
    float gotY = c.row < 0 ? p.y0 : c.row == 0 ? cy : p.y1;
    // At 24 pixels the ink is expected to begin near 6 for an upper anchor and end near 192.8 for
    // a lower one, each within 7.2.
    float wantY = c.row < 0 ? px * 0.25f : c.row == 0 ? h / 2 : h - px * 0.3f;
    EXPECT_NEAR(gotY, wantY, px * 0.3f) << label;
    EXPECT_LE(p.y1, h) << label;
  }
}

TEST_F(SdlTextTest, AnUnchangedTextReusesItsTexture) {
  nw::SdlRenderer& r = canvas_.renderer();
  nw::TextDraw t = MakeText("同じ文字", 20, Box(10, 10, 200, 40));
  // The count adds up over the canvas's life, so an unchanged result means that the frame reused a
  // texture. The text is captured by reference, so each edit below takes effect at the next call.
  auto draw = [&] {
    r.BeginFrame(nw::Color::Black());
    r.DrawText(t, nullptr);
    r.EndFrame();
    return canvas_.stats().textRenders;
  };
  EXPECT_EQ(draw(), 1);
  EXPECT_EQ(draw(), 1);
  t.color.a = 0.4f;  // a fade only changes how the texture is drawn
  EXPECT_EQ(draw(), 1);
  t.rect = Box(50, 80, 200, 40);  // nor does moving it
  EXPECT_EQ(draw(), 1);
  // Unlike alpha, a change of red, green or blue makes a new texture, as do a new typed length and
  // new words.
  t.color = nw::Color::Bytes(255, 0, 0);
  EXPECT_EQ(draw(), 2);
  t.visibleChars = 2;
  EXPECT_EQ(draw(), 3);
  t.text = "違う文字";
  EXPECT_EQ(draw(), 4);
}
