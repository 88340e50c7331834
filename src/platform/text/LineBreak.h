// Line layout of parsed rich text, with Japanese line breaking. The font side measures code
// points; this lays them out once for the full text, so typing only reveals glyphs that already
// have their place and a word never jumps to the next line while it is being typed.
//
// Rules: "\n" always breaks. A line wraps when its next character would pass the maximum width.
// A wrap may fall between two Japanese phrases (text/Phrases.h), between CJK and other text, and
// after spaces, but never inside a phrase or a run of other (Latin) characters, unless that one
// alone is wider than the line: then it is split between characters.
// Kinsoku: no line starts with closing brackets, small kana, iteration marks or punctuation, and
// none ends with an opening bracket; where a wrap would break that, the character before it is
// pulled down to the next line. Spaces at a wrap are dropped; spaces never cause a wrap.
#pragma once
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/text/RichText.h"

namespace nw::text {

// Advance width in points of one code point drawn in a style.
using MeasureFn = std::function<float(char32_t cp, const Style& style)>;

struct LayoutOptions {
  float maxWidth = std::numeric_limits<float>::infinity();  // infinite: no wrapping
  float defaultSize = 0;                                    // points, for runs without a <size> tag
  float lineSpacing = 1;  // line height = largest size on the line × this
};

struct Glyph {
  char32_t cp = 0;
  Style style;
  float x = 0;  // from the line's left edge
  float advance = 0;
  std::size_t index = 0;  // visible-character index in the whole text
};

struct Line {
  std::vector<Glyph> glyphs;
  float width = 0;   // up to the end of the last glyph that is not a space
  float size = 0;    // largest font size on the line
  float height = 0;  // size × line spacing
  float y = 0;       // top edge, down from the top of the block
};

constexpr std::size_t kNoGlyph = std::numeric_limits<std::size_t>::max();

// Where a visible character went. "\n" and spaces dropped at a wrap have no glyph; they belong
// to the line they end.
struct CharSlot {
  std::size_t line = 0;
  std::size_t glyph = kNoGlyph;
  bool operator==(const CharSlot&) const = default;
};

struct TextLayout {
  std::vector<Line> lines;      // at least one, even for an empty text
  std::vector<CharSlot> chars;  // one per visible character
  float width = 0;              // of the widest line
  float height = 0;             // sum of the line heights
};

// An empty line takes its height from the "\n" that ends it, or for the last line from the one
// before it.
TextLayout LayoutText(const std::vector<TextRun>& runs, const MeasureFn& measure,
                      const LayoutOptions& options);

struct GlyphRun {
  Style style;
  std::u32string text;
  float x = 0;
  float width = 0;
  bool operator==(const GlyphRun&) const = default;
};

// The line's glyphs among the first `revealed` visible characters, grouped into runs of one
// style, at their places in the full layout.
std::vector<GlyphRun> LineRuns(const Line& line, std::size_t revealed = kNoGlyph);

// Start, centre, end: the values' order is what the offsets use.
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Offset of a line's left edge from the left of a box; uses the full line, so text typed into a
// centred or right-aligned box stays where it will end.
float AlignOffsetX(const Line& line, float boxWidth, HAlign align);
// Offset of the block's top from the top of a box; a block taller than the box overflows evenly
// when centred.
float AlignOffsetY(const TextLayout& layout, float boxHeight, VAlign align);

}  // namespace nw::text
