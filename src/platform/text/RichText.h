// The rich-text markup of the game's texts, as plain logic: UTF-8 decoding, parsing of the tags
// <b>, <size=N> and <color=#RRGGBB[AA]> into styled runs, and the typing helpers.
//
// A tag is markup only when it pairs with its closing tag in properly nested order; every other
// '<' (unknown or malformed tags, unmatched openers and closers) is shown as the text it is.
// Counting is in code points of what is shown: "\n" counts as one visible character, because
// typing a line reveals the break like any other character.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Math.h"

namespace nw::text {

constexpr char32_t kReplacementChar = U'\uFFFD';

// Decodes UTF-8; each ill-formed sequence (the maximal invalid subpart) becomes one U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
void AppendUtf8(std::string& out, char32_t cp);

struct Style {
  bool bold = false;
  std::optional<float> size;   // points; empty = the text's own size
  std::optional<Color> color;  // empty = the text's own colour
  bool operator==(const Style&) const = default;
};

struct TextRun {
  std::u32string text;
  Style style;
  bool operator==(const TextRun&) const = default;
};

// Runs in reading order; adjacent runs always differ in style and none is empty.
std::vector<TextRun> ParseRichText(std::string_view utf8);

std::size_t VisibleLength(std::string_view utf8);

// The text showing only the first n visible characters: the markup opened before them is kept
// and every tag still open is closed innermost first, so a half-typed line never shows a tag.
std::string VisiblePrefix(std::string_view utf8, std::size_t n);

// Characters a typing tween shows at eased progress t: length × t rounded half to even, in
// single precision like the tween itself, clamped to 0..length for eases that overshoot.
std::size_t RevealCount(std::size_t length, float easedT);

}  // namespace nw::text
