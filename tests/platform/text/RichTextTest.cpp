/*
 * Checks the UTF-8 conversion, the tag parser, and the functions that count and cut visible text
 * for a typing effect, mostly with tables of input and expected result. The parser is the
 * reference for the rest: visible lengths and cut prefixes are compared with the characters
 * ParseRichText yields. Properties a tag does not set stay unset in the expected styles, so a
 * style that leaks from one run to another fails the comparison.
 */
#include "platform/text/RichText.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace nw::text {
namespace {

Style Bold() {
  return {.bold = true};
}
// Designated initialisers must follow the order of declaration in Style: bold, then size, then
// color.
Style Sized(float size, bool bold = false) {
  return {.bold = bold, .size = size};
}
Style Colored(Color color) {
  return {.color = color};
}

std::string Utf8(const std::u32string& s) {
  std::string out;
  for (const char32_t cp : s) AppendUtf8(out, cp);
  return out;
}

// Every shown character with its style, so prefixes can be compared character by character.
std::vector<std::pair<char32_t, Style>> Characters(const std::vector<TextRun>& runs) {
  std::vector<std::pair<char32_t, Style>> out;
  for (const TextRun& run : runs) {
    for (const char32_t cp : run.text) out.emplace_back(cp, run.style);
  }
  return out;
}

// Bytes that begin a valid sequence but stop short share one U+FFFD: E3 81 gives one. A byte that
// cannot continue the sequence is replaced by itself, so E0 80 AF gives three. The literals are
// split after some escapes because a hex escape would otherwise swallow a following "a" or "b" as
// another digit.
TEST(Utf8, DecodesValidAndReplacesEachIllFormedSequence) {
  const struct {
    std::string bytes;
    std::u32string expected;
  } cases[] = {
      {"abc", U"abc"},
      {"\xE3\x81\x82\xE6\x9C\x88", U"あ月"},
      {"\xF0\x9F\x90\xB6!", U"\U0001F436!"},
      {"\xC3\xA9", U"é"},
      {"a\xFF"
       "b",
       U"a\uFFFDb"},
      {"\xE3\x81"
       "a",
       U"\uFFFDa"},                                       // truncated sequence, then ASCII
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // UTF-16 surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\x80\xBF", U"\uFFFD\uFFFD"},                      // lone continuation bytes
      {"\xF0\x9F\x90", U"\uFFFD"},                        // truncated at the very end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    // An exact-size heap copy, so reading past the end shows up under the sanitizer.
    const std::vector<char> buffer(c.bytes.begin(), c.bytes.end());
    // The buffer has no terminating zero, so the view's length is the only bound the decoder has.
    EXPECT_EQ(DecodeUtf8(std::string_view(buffer.data(), buffer.size())), c.expected);
  }
}

TEST(Utf8, EncodesWhatItDecodesAndReplacesNonCharacters) {
  // Covers the UTF-8 lengths from one to four bytes, and U+FFFD itself, which must survive as an
  // ordinary character.
  const std::u32string text = U"a\u00E9\u6708\U0001F436\uFFFD";
  EXPECT_EQ(DecodeUtf8(Utf8(text)), text);
  std::string bad;
  // The first surrogate and the first value past U+10FFFF. Encoded as they stand, they would
  // decode to three and four replacements; exactly two in total shows that AppendUtf8 wrote U+FFFD
  // for each.
  AppendUtf8(bad, 0xD800);
  AppendUtf8(bad, 0x110000);
  EXPECT_EQ(DecodeUtf8(bad), U"\uFFFD\uFFFD");
}

// An inner tag overrides only its own property, and closing it brings back the outer value. Empty
// pairs leave no run, and neighbours of equal style are joined, so "a<b></b>b" is the single run
// "ab".
TEST(RichText, ParsesTagsIntoStyledRuns) {
  const Color orange = Color::Bytes(0xFF, 0x80, 0x00);
  const struct {
    const char* text;
    std::vector<TextRun> expected;
  } cases[] = {
      {"", {}},
      {"plain", {{U"plain", {}}}},
      {"a<b>b</b>c", {{U"a", {}}, {U"b", Bold()}, {U"c", {}}}},
      {"<size=30><b>Take</b></size>", {{U"Take", Sized(30, true)}}},
      {"<size=10>a<size=20>b</size>c</size>",
       {{U"a", Sized(10)}, {U"b", Sized(20)}, {U"c", Sized(10)}}},
      {"<color=#FF8000>x<size=20>y</size>z</color>",
       {{U"x", Colored(orange)},
        {U"y", {.size = 20.0f, .color = orange}},
        {U"z", Colored(orange)}}},
      {"<color=#ff8000>x</color>", {{U"x", Colored(orange)}}},
      {"<color=#11223344>q</color>", {{U"q", Colored(Color::Bytes(0x11, 0x22, 0x33, 0x44))}}},
      {"<size=12.5>s</size>", {{U"s", Sized(12.5f)}}},
      {"<b></b>", {}},
      {"a<b></b>b", {{U"ab", {}}}},
      {"「<color=#FF8000>月</color>」の部屋",
       {{U"「", {}}, {U"月", Colored(orange)}, {U"」の部屋", {}}}},
      {"<b>a\nb</b>", {{U"a\nb", Bold()}}},
      {"<b>\xFF</b>", {{U"\uFFFD", Bold()}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseRichText(c.text), c.expected);
  }
}

// When an opener is rejected, its closer has nothing to close and becomes text as well. In
// "<b><size=20>x</b></size>" the "</b>" meets an open size tag and stays text, "</size>" closes
// the size, and "<b>" is left without a closer. A "<" that starts no tag is plain text, and a tag
// may begin right after it.
TEST(RichText, ShowsMalformedAndUnpairedTagsAsText) {
  const struct {
    const char* text;
    std::vector<TextRun> expected;
  } cases[] = {
      {"<size=abc>x</size>", {{U"<size=abc>x</size>", {}}}},
      {"<size=0>x</size>", {{U"<size=0>x</size>", {}}}},
      {"<size=-5>x</size>", {{U"<size=-5>x</size>", {}}}},
      {"<size=>x</size>", {{U"<size=>x</size>", {}}}},
      {"<size=1e3>x</size>", {{U"<size=1e3>x</size>", {}}}},
      {"<size=inf>x</size>", {{U"<size=inf>x</size>", {}}}},
      {"<size=5.>x</size>", {{U"<size=5.>x</size>", {}}}},
      {"<color=#12345>x</color>", {{U"<color=#12345>x</color>", {}}}},
      {"<color=#GG0000>x</color>", {{U"<color=#GG0000>x</color>", {}}}},
      {"<color=red>x</color>", {{U"<color=red>x</color>", {}}}},
      {"<color=#1122334>x</color>", {{U"<color=#1122334>x</color>", {}}}},
      {"<i>x</i>", {{U"<i>x</i>", {}}}},
      {"< b>x</b>", {{U"< b>x</b>", {}}}},
      {"a</b>b", {{U"a</b>b", {}}}},
      {"<b>a", {{U"<b>a", {}}}},
      {"a < b > c", {{U"a < b > c", {}}}},
      {"x<b", {{U"x<b", {}}}},
      {"<", {{U"<", {}}}},
      {"<>", {{U"<>", {}}}},
      {"<<b>x</b>", {{U"<", {}}, {U"x", Bold()}}},
      {"<size=<b>x</b>", {{U"<size=", {}}, {U"x", Bold()}}},
      {"<b月>x</b>", {{U"<b月>x</b>", {}}}},
      // A closer must match the innermost open tag; the outer opener is then never closed.
      {"<b><size=20>x</b></size>", {{U"<b>", {}}, {U"x</b>", Sized(20)}}},
      {"<b>a<b>c</b>", {{U"<b>a", {}}, {U"c", Bold()}}},
      {"<b>x</b></b>", {{U"x", Bold()}, {U"</b>", {}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseRichText(c.text), c.expected);
  }
}

// Tags that parse count for nothing, but rejected ones count in full: "<size=abc>" is 10 and
// "<b>a" is 4. An ill-formed byte counts as the one character that replaces it.
TEST(RichText, VisibleLengthCountsShownCodePointsAndLineBreaks) {
  const struct {
    const char* text;
    std::size_t length;
  } cases[] = {
      {"", 0},         {"abc", 3},   {"<size=30><b>Take</b></size>", 4},
      {"月の部屋", 4}, {"a\nb", 3},  {"<size=abc>", 10},
      {"<b>a", 4},     {"a\xFF", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(VisibleLength(c.text), c.length);
  }
}

// Cutting "Take" at 2 keeps both openers, then adds "</b>" before "</size>". A tag whose text has
// not been reached is left out, so n = 1 in "a<b>b</b>c" gives just "a". An unpaired "<b>" is text
// and gets no closer, since adding one would turn it into a tag. Ill-formed bytes come out as an
// encoded U+FFFD, not as they went in.
TEST(VisiblePrefix, KeepsOpenedTagsAndClosesThemInnermostFirst) {
  const struct {
    const char* text;
    std::size_t n;
    const char* expected;
  } cases[] = {
      {"<size=30><b>Take</b></size>", 0, ""},
      {"<size=30><b>Take</b></size>", 2, "<size=30><b>Ta</b></size>"},
      {"<size=30><b>Take</b></size>", 4, "<size=30><b>Take</b></size>"},
      {"<size=30><b>Take</b></size>", 99, "<size=30><b>Take</b></size>"},
      {"a<b>b</b>c", 1, "a"},
      {"<b>a</b>b", 1, "<b>a</b>"},
      {"<color=#FF8000>月</color>の<b>部屋</b>", 3, "<color=#FF8000>月</color>の<b>部</b>"},
      {"x<size=abc>y", 4, "x<si"},
      {"<b><size=20>x</b></size>", 4, "<b><size=20>x</size>"},
      {"ab\ncd", 3, "ab\n"},
      {"a\xFF"
       "b",
       2, "a\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " n=" << c.n);
    EXPECT_EQ(VisiblePrefix(c.text, c.n), c.expected);
  }
}

// Whatever the cut, the prefix shows exactly the first n characters of the full text in their
// styles: no half tag, no tag turned into text, no style lost or leaked.
TEST(VisiblePrefix, EveryCutShowsTheSameCharactersAndStyles) {
  const char* texts[] = {
      "<size=30><b>Take</b></size>",
      "「<color=#FFD700>月</color>」の<b>部屋</b>に<size=40>入<color=#00FF0080>った</color></size>",
      "<b>a<size=20>b<color=#123456>c</color>d</size>e</b>f",
      "<b><size=20>x</b></size>y",
      "<b>a<b>c</b>d",
      "<b>a<size=5>b</size>",
      "a</b>b<size=abc>c<b>d\ne</b>",
      "<<b>x</b><",
      "<color=#11223344>\xE3\x81\n\xFF</color>",
      "ただの<b>いぬ</b>\n<size=20>「ただのいぬ」を手に入れた！</size>",
  };
  for (const char* text : texts) {
    const auto full = Characters(ParseRichText(text));
    // The loop below takes its last cut from the parsed characters, so both ways of counting must
    // agree first.
    ASSERT_EQ(full.size(), VisibleLength(text));
    for (std::size_t n = 0; n <= full.size(); ++n) {
      SCOPED_TRACE(testing::Message() << text << " n=" << n);
      const std::string prefix = VisiblePrefix(text, n);
      // The prefix is parsed again from scratch, so a missing closer would show up as a literal
      // tag and a lost style as a different Style.
      const auto shown = Characters(ParseRichText(prefix));
      // n never exceeds full.size(), so the end iterator stays in range.
      const decltype(full) expected(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
      EXPECT_EQ(shown, expected);
      EXPECT_EQ(VisibleLength(prefix), n);
    }
  }
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The cases also depend on the
// product being rounded to float. 0.05f is slightly more than 0.05, so in double the product would
// be just above 0.5 and round to 1, and 0.35f would fall just below 3.5 and give 3.
TEST(RevealCount, RoundsHalfToEvenAndClamps) {
  const struct {
    std::size_t length;
    float t;
    std::size_t expected;
  } cases[] = {
      {10, 0.25f, 2},                                  // 2.5
      {10, 0.35f, 4},                                  // 3.5
      {10, 0.45f, 4},                                  // 4.5
      {10, 0.55f, 6},                                  // 5.5
      {10, 0.05f, 0},                                  // 0.5
      {10, 0.16f, 2}, {3, 0.5f, 2},                    // 1.5
      {5, 0.5f, 2},                                    // 2.5
      {10, 0.0f, 0},  {10, 1.0f, 10}, {10, 1.1f, 10},  // eases that overshoot
      {10, -0.1f, 0}, {0, 0.5f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " at " << c.t);
    // An ease may leave the range 0 to 1: at -0.1 the product is -1 and must become 0, not a huge
    // unsigned count, and at 1.1 the result stops at 10.
    EXPECT_EQ(RevealCount(c.length, c.t), c.expected);
  }
}

}  // namespace
}  // namespace nw::text
