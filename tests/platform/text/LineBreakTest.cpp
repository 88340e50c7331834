/*
 * Lays out short strings with a fixed-width measure and compares line texts, widths, positions and
 * character slots with values worked out by hand. Layout parses the rich text and hands it to
 * LayoutText, and LineTexts turns the result back into UTF-8 so that wraps read as plain strings.
 * Reveal takes the path a typing effect takes, through LineRuns with a character count, and
 * rebuilds glyph positions from the runs. Measure serves both the layout and Reveal, so the two
 * must agree on widths for the position checks to mean anything.
 */
#include "platform/text/LineBreak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace nw::text {
namespace {

// Used both as the layout's default and as the divisor in Measure, so unstyled text keeps its base
// width. Dividing by 16 is exact in binary, which lets the tests compare floats with EXPECT_EQ.
constexpr float kDefaultSize = 16;

// Fixed widths at the default size: 16 for CJK and full-width forms, 8 for everything else;
// a <size> tag scales them.
float Measure(char32_t cp, const Style& style) {
  // The cut goes by code point, so ” (U+201D) is 8 wide even in Japanese text: "あいう”" takes 56,
  // which still overflows 48.
  const float base = cp >= 0x2E80 ? 16.0f : 8.0f;
  return base * style.size.value_or(kDefaultSize) / kDefaultSize;
}

TextLayout Layout(const char* text, float maxWidth, float lineSpacing = 1) {
  return LayoutText(
      ParseRichText(text), Measure,
      {.maxWidth = maxWidth, .defaultSize = kDefaultSize, .lineSpacing = lineSpacing});
}

std::vector<std::string> LineTexts(const TextLayout& layout) {
  std::vector<std::string> out;
  for (const Line& line : layout.lines) {
    // Added before the glyph loop so that a line without glyphs still yields an empty string;
    // hard-break cases count on it.
    std::string& text = out.emplace_back();
    for (const Glyph& g : line.glyphs) AppendUtf8(text, g.cp);
  }
  return out;
}

struct WrapCase {
  const char* text;
  float maxWidth;
  std::vector<std::string> lines;
};

void ExpectWraps(const std::vector<WrapCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " in " << c.maxWidth);
    EXPECT_EQ(LineTexts(Layout(c.text, c.maxWidth)), c.lines);
  }
}

// "あいう。" needs 64 and three characters fit in 48, but "。" may not start a line, so "う" goes down
// with it. In "カードゲーム" the "ー" is bound the same way: "ドゲ" would fit in 32, yet "ゲ" moves down to
// stay with its "ー", leaving "ド" alone.
TEST(LineBreak, KinsokuPullsThePreviousCharacterDown) {
  ExpectWraps({
      {"あいう。", 48, {"あい", "う。"}},
      {"あいう」。", 48, {"あい", "う」。"}},
      {"あいうっと", 48, {"あい", "うっと"}},
      {"あいうャ", 48, {"あい", "うャ"}},
      // Between phrases ("なに|いってるの？！"), with the closing marks kept on their line.
      {"なにいってるの？！", 128, {"なに", "いってるの？！"}},
      {"カードゲーム", 32, {"カー", "ド", "ゲー", "ム"}},
      {"あ時々", 32, {"あ", "時々"}},
      {"あいう!", 48, {"あい", "う!"}},
      {"あいう”", 48, {"あい", "う”"}},
      {"あいう、えお", 48, {"あい", "う、", "えお"}},
  });
}

// The widths let the opening bracket itself just fit: "あいうえ「" is exactly 80 and "ab (" exactly 32.
// Only the rule, not lack of room, sends the bracket down.
TEST(LineBreak, OpeningBracketsNeverEndALine) {
  ExpectWraps({
      {"あいうえ「お」", 80, {"あいうえ", "「お」"}},
      {"あいう(えお)", 56, {"あいう", "(えお)"}},
      {"あいう【えお】", 64, {"あいう", "【えお】"}},
      {"ab (cd)", 32, {"ab", "(cd)"}},
  });
}

// "hello world" is 11 × 8 = 88. "これはNookwellです" needs 144, so it breaks before the Latin word, and
// "Nookwellです" then fills 96 exactly.
TEST(LineBreak, BreaksLatinOnlyAtSpacesUnlessAWordIsTooLong) {
  ExpectWraps({
      {"hello world foo", 88, {"hello world", "foo"}},  // exact fit stays on the line
      {"aa bbbbbb", 56, {"aa", "bbbbbb"}},
      {"abcdefghij", 32, {"abcd", "efgh", "ij"}},
      {"hi abcdefghij", 32, {"hi", "abcd", "efgh", "ij"}},
      {"abcdef.", 24, {"abc", "de", "f."}},  // a split word still keeps kinsoku
      {"これはNookwellです", 96, {"これは", "Nookwellです"}},
      {"あい", 10, {"あ", "い"}},  // narrower than one character: one per line
      {"long line of text that never wraps",
       std::numeric_limits<float>::infinity(),
       {"long line of text that never wraps"}},
  });
}

TEST(LineBreak, DropsSpacesAtAWrapOnly) {
  const TextLayout wrapped = Layout("aaa   bbb", 40);
  EXPECT_EQ(LineTexts(wrapped), (std::vector<std::string>{"aaa", "bbb"}));
  EXPECT_EQ(wrapped.lines[0].width, 24);
  // Dropped spaces keep a slot on the line they end, with no glyph, so chars can still be indexed
  // by visible character.
  for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(wrapped.chars[i], (CharSlot{0, kNoGlyph}));
  EXPECT_EQ(wrapped.chars[6], (CharSlot{1, 0}));

  // Before a hard break and at the start of a line spaces stay, but do not count as width.
  const TextLayout hard = Layout("ab  \n  cd", 200);
  EXPECT_EQ(LineTexts(hard), (std::vector<std::string>{"ab  ", "  cd"}));
  // Only "ab" counts, 2 × 8; the two trailing spaces are glyphs but add no width.
  EXPECT_EQ(hard.lines[0].width, 16);
  // Leading spaces do take room here: "c" starts at 16 and "d" ends at 32.
  EXPECT_EQ(hard.lines[1].width, 32);
  EXPECT_EQ(hard.lines[1].glyphs[2].x, 16);
}

// A break at the very end opens one more empty line, and empty text still has one line. When a
// line exactly fills the width, the break after it must not add a blank line.
TEST(LineBreak, HardBreaksStartNewLines) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"ab\ncd", {"ab", "cd"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\n", {"a", ""}},
      {"\n", {"", ""}},
      {"", {""}},
      {"aaaa\nbbbb", {"aaaa", "bbbb"}},  // each exactly fills the width
      {"あいうえお\nか", {"あい", "うえ", "お", "か"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LineTexts(Layout(c.text, 32)), c.lines);
  }
  const TextLayout layout = Layout("ab\ncd", 32);
  // The line break has a slot too, on the line it ends. That is why "d" below has index 4, while
  // its x starts again from the new line's left edge.
  EXPECT_EQ(layout.chars[2], (CharSlot{0, kNoGlyph}));
  EXPECT_EQ(layout.chars[3], (CharSlot{1, 0}));
  EXPECT_EQ(layout.lines[1].glyphs[1].index, 4u);
  EXPECT_EQ(layout.lines[1].glyphs[1].x, 8);
}

TEST(LineBreak, LineHeightFollowsTheLargestSizeOnTheLine) {
  // With spacing 1.5 the lines are 20 × 1.5 = 30 and 40 × 1.5 = 60 high, so the second starts at
  // 30 and the block is 90.
  const TextLayout layout = Layout("<size=20>a</size>b\n<size=40>c</size>", 200, 1.5f);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(layout.lines[0].size, 20);
  EXPECT_EQ(layout.lines[0].height, 30);
  EXPECT_EQ(layout.lines[0].y, 0);
  EXPECT_EQ(layout.lines[1].size, 40);
  EXPECT_EQ(layout.lines[1].y, 30);
  EXPECT_EQ(layout.height, 90);
  EXPECT_EQ(layout.width, 20);  // "c" at size 40; line 0 is 10 + 8

  // Empty lines take the size of the line break next to them.
  const TextLayout blank = Layout("<size=30>a\n\nb\n</size>", 200);
  ASSERT_EQ(blank.lines.size(), 4u);
  EXPECT_EQ(blank.lines[1].size, 30);
  EXPECT_EQ(blank.lines[3].size, 30);
  // With no character to take a size from, the default size applies.
  EXPECT_EQ(Layout("", 200).height, kDefaultSize);
}

// Size 32 doubles the width of "a" and "b" to 16, so "c" starts at 32 and the line ends at 40.
TEST(LineBreak, MeasuresEachCharacterInItsStyle) {
  const TextLayout layout = Layout("<size=32>ab</size>c", 200);
  const auto& glyphs = layout.lines[0].glyphs;
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(glyphs[1].x, 16);
  EXPECT_EQ(glyphs[2].x, 32);
  EXPECT_EQ(glyphs[2].advance, 8);
  EXPECT_EQ(layout.lines[0].width, 40);
}

TEST(LineBreak, RunsGroupOneStyleAndStopAtTheRevealedCount) {
  const Line line = Layout("a<b>bc</b>d", 200).lines[0];
  EXPECT_EQ(
      LineRuns(line),
      (std::vector<GlyphRun>{{{}, U"a", 0, 8}, {{.bold = true}, U"bc", 8, 16}, {{}, U"d", 24, 8}}));
  // The count may cut through a run: the bold run keeps its x of 8 but shrinks to "b" and width 8.
  EXPECT_EQ(LineRuns(line, 2),
            (std::vector<GlyphRun>{{{}, U"a", 0, 8}, {{.bold = true}, U"b", 8, 8}}));
  EXPECT_TRUE(LineRuns(line, 0).empty());
}

// What a renderer shows after revealing n characters: (line, x, code point) of every glyph.
struct Shown {
  std::size_t line;
  float x;
  char32_t cp;
  bool operator==(const Shown&) const = default;
};

// A run carries only its starting x, so positions inside it are rebuilt by adding widths. The same
// n goes to each line because it counts characters from the start of the whole text, not of the
// line.
std::vector<Shown> Reveal(const TextLayout& layout, std::size_t n) {
  std::vector<Shown> out;
  for (std::size_t l = 0; l < layout.lines.size(); ++l) {
    for (const GlyphRun& run : LineRuns(layout.lines[l], n)) {
      float x = run.x;
      for (const char32_t cp : run.text) {
        out.push_back({l, x, cp});
        x += Measure(cp, run.style);
      }
    }
  }
  return out;
}

TEST(LineBreak, RevealingAPrefixNeverMovesAGlyph) {
  const char* texts[] = {
      "aaa bbbb cc dddddddd",
      "「<color=#FFD700>月</color>」の部屋に入った。\nカギがかかっている。",
      "<size=24>大きな</size>箱とsmall <b>box</b>があります",
      "hi abcdefghij\n\nあいうっと",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const TextLayout layout = Layout(text, 64);
    const std::vector<Shown> all = Reveal(layout, layout.chars.size());
    for (std::size_t n = 0; n <= layout.chars.size(); ++n) {
      std::size_t glyphs = 0;
      // Line breaks and dropped spaces use up a count without showing anything, so the expected
      // number of glyphs can be less than n.
      for (std::size_t i = 0; i < n; ++i) glyphs += layout.chars[i].glyph != kNoGlyph;
      const std::vector<Shown> shown = Reveal(layout, n);
      // An ASSERT, because the comparison below walks `all` for as many elements as `shown` has.
      ASSERT_EQ(shown.size(), glyphs) << "n=" << n;
      EXPECT_TRUE(std::equal(shown.begin(), shown.end(), all.begin())) << "n=" << n;
    }
  }

  // The word being typed sits on the line it will end on, not at the end of the line above,
  // where laying out the typed part alone would put it.
  const TextLayout full = Layout("aaa bbbb", 48);
  EXPECT_EQ(Reveal(full, 5).back(), (Shown{1, 0, U'b'}));
  EXPECT_EQ(LineTexts(Layout("aaa b", 48)), std::vector<std::string>{"aaa b"});
}

TEST(LineBreak, AlignsLinesAndTheBlockInABox) {
  // The lines are 16 and 32 wide and are aligned separately: centred in 100 they start at (100 -
  // 16) / 2 = 42 and 34. The block is 32 high, so in a box of 20 it sticks out by 6 above and
  // below.
  const TextLayout layout = Layout("ab\nabcd", 200);
  const struct {
    HAlign align;
    float first, second;
  } horizontal[] = {
      {HAlign::Left, 0, 0},
      {HAlign::Center, 42, 34},
      {HAlign::Right, 84, 68},
  };
  for (const auto& c : horizontal) {
    EXPECT_EQ(AlignOffsetX(layout.lines[0], 100, c.align), c.first);
    EXPECT_EQ(AlignOffsetX(layout.lines[1], 100, c.align), c.second);
  }
  EXPECT_EQ(AlignOffsetY(layout, 50, VAlign::Top), 0);
  EXPECT_EQ(AlignOffsetY(layout, 50, VAlign::Middle), 9);
  EXPECT_EQ(AlignOffsetY(layout, 50, VAlign::Bottom), 18);
  EXPECT_EQ(AlignOffsetY(layout, 20, VAlign::Middle), -6);  // taller than the box
}

}  // namespace
}  // namespace nw::text
