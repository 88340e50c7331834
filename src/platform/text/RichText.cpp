/*
 * Turns UTF-8 text with inline tags into styled runs, and counts or cuts such text by what is
 * shown. Parsing, counting and cutting each decode first and then walk the token list from
 * Tokenize, so they agree on which tags are markup and which are plain text. Tokenize settles that
 * by pairing; the walkers just follow the paired flag, and their own stacks cannot underflow
 * because paired tags nest. No state is kept between calls.
 */
#include "platform/text/RichText.h"

#include <charconv>
#include <cmath>

namespace nw::text {

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += static_cast<char32_t>(lead);
      ++i;
      continue;
    }
    int need = 0;
    // The lead byte supplies the top bits and each continuation byte adds six: E3 81 82 starts at
    // 3, becomes 0xC1 and ends as U+3042.
    char32_t cp = 0;
    // The bounds of the second byte rule out overlong forms, surrogates and values past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
      cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2;
      cp = lead & 0x0Fu;
      if (lead == 0xE0) lo = 0xA0;
      if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3;
      cp = lead & 0x07u;
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;
    } else {
      // A stray continuation byte, C0, C1 or anything from F5 up cannot begin a sequence, so it is
      // replaced alone and decoding goes on at the next byte.
      out += kReplacementChar;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    for (; need > 0; --need, ++j) {
      if (j >= utf8.size()) break;
      const auto next = static_cast<unsigned char>(utf8[j]);
      if (next < lo || next > hi) break;
      cp = (cp << 6) | (next & 0x3Fu);
      // The narrowed bounds apply to the second byte only; later ones may use the full
      // continuation range.
      lo = 0x80;
      hi = 0xBF;
    }
    // A nonzero need means the input ended or a byte did not fit. Going on at j covers the
    // accepted bytes with one replacement and reads the failing byte again as a lead: E3 81 41
    // gives U+FFFD, then "A".
    out += need == 0 ? cp : kReplacementChar;
    i = j;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Surrogates and values past U+10FFFF have no valid UTF-8 form, so the replacement character is
  // written instead.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

enum class TagKind { Bold, Size, Color };

// One shown character, or a syntactically valid tag spanning [begin, end) of the source.
struct Token {
  // Offsets count code points of the decoded text, not UTF-8 bytes.
  std::size_t begin = 0, end = 0;
  bool tag = false;
  bool closing = false;
  bool paired = false;  // only paired tags act as markup
  TagKind kind = TagKind::Bold;
  float size = 0;
  Color color;
};

std::optional<float> ParseSize(std::string_view v) {
  // Digits with an optional fraction; from_chars alone would also take "-1", "inf" or "nan".
  const auto dot = v.find('.');
  const auto digits = [](std::string_view d) {
    return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // Without a dot, substr(0, npos) is the whole view. "12" and "12.5" pass, while ".5", "5." and
  // "1.2.3" fail.
  if (!digits(v.substr(0, dot))) return std::nullopt;
  if (dot != std::string_view::npos && !digits(v.substr(dot + 1))) return std::nullopt;
  float size = 0;
  const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
  // Zero passes the digit check and is refused here, as is a number too large for a float.
  if (ec != std::errc() || ptr != v.data() + v.size() || !(size > 0) || !std::isfinite(size)) {
    return std::nullopt;
  }
  return size;
}

std::optional<Color> ParseHexColor(std::string_view v) {
  if (v.size() != 7 && v.size() != 9) return std::nullopt;
  if (v[0] != '#') return std::nullopt;
  // Alpha starts at 255, so the seven-character form, whose loop fills three bytes, comes out
  // opaque.
  int bytes[4] = {0, 0, 0, 255};
  for (std::size_t k = 0; k * 2 + 1 < v.size(); ++k) {
    const char* first = v.data() + 1 + k * 2;
    const auto [ptr, ec] = std::from_chars(first, first + 2, bytes[k], 16);
    if (ec != std::errc() || ptr != first + 2) return std::nullopt;
  }
  return Color::Bytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Reads a tag whose '<' is at s[at]; the tag ends at the first '>' and may not hold another '<'.
std::optional<Token> ReadTag(const std::u32string& s, std::size_t at) {
  std::string body;
  std::size_t i = at + 1;
  for (; i < s.size() && s[i] != U'>'; ++i) {
    // Giving up at an inner '<' lets that one be tried as a tag of its own: "<<b>x</b>" shows "<"
    // and a bold x. Refusing non-ASCII keeps the cast to char lossless.
    if (s[i] == U'<' || s[i] >= 0x80) return std::nullopt;
    body += static_cast<char>(s[i]);
  }
  if (i == s.size()) return std::nullopt;
  Token t;
  t.begin = at;
  t.end = i + 1;
  t.tag = true;
  std::string_view name = body;
  if (name.starts_with('/')) {
    t.closing = true;
    name.remove_prefix(1);
    if (name == "b") {
      t.kind = TagKind::Bold;
    } else if (name == "size") {
      t.kind = TagKind::Size;
    } else if (name == "color") {
      t.kind = TagKind::Color;
    } else {
      return std::nullopt;
    }
  } else if (name == "b") {
    t.kind = TagKind::Bold;
  } else if (name.starts_with("size=")) {
    const auto size = ParseSize(name.substr(5));
    if (!size) return std::nullopt;
    t.kind = TagKind::Size;
    t.size = *size;
  } else if (name.starts_with("color=")) {
    const auto color = ParseHexColor(name.substr(6));
    if (!color) return std::nullopt;
    t.kind = TagKind::Color;
    t.color = *color;
  } else {
    return std::nullopt;
  }
  return t;
}

// Splits the text into characters and tags, then pairs each closer with the innermost open tag
// when that tag is of its kind. An opener left unpaired stays on the stack for good, so every
// tag above it is unpaired as well: the paired tags are always properly nested.
std::vector<Token> Tokenize(const std::u32string& s) {
  std::vector<Token> tokens;
  // Holds indices, since push_back may move the tokens.
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < s.size();) {
    std::optional<Token> tag;
    if (s[i] == U'<') tag = ReadTag(s, i);
    if (!tag) {
      Token ch;
      ch.begin = i;
      ch.end = i + 1;
      tokens.push_back(ch);
      ++i;
      continue;
    }
    i = tag->end;
    if (!tag->closing) {
      open.push_back(tokens.size());
    } else if (!open.empty() && tokens[open.back()].kind == tag->kind) {
      tokens[open.back()].paired = true;
      tag->paired = true;
      open.pop_back();
    }
    tokens.push_back(*tag);
  }
  return tokens;
}

// Works on a copy and sets one attribute, so a nested tag inherits the others from the style
// around it.
Style Apply(Style style, const Token& opener) {
  switch (opener.kind) {
    case TagKind::Bold:
      style.bold = true;
      break;
    case TagKind::Size:
      style.size = opener.size;
      break;
    case TagKind::Color:
      style.color = opener.color;
      break;
  }
  return style;
}

const char* ClosingTag(TagKind kind) {
  switch (kind) {
    case TagKind::Bold:
      return "</b>";
    case TagKind::Size:
      return "</size>";
    case TagKind::Color:
      return "</color>";
  }
  return "";
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view utf8) {
  const std::u32string s = DecodeUtf8(utf8);
  std::vector<TextRun> runs;
  // The unstyled base entry is never popped, so back() is valid throughout.
  std::vector<Style> styles{Style{}};
  for (const Token& t : Tokenize(s)) {
    if (t.paired) {
      if (t.closing) {
        styles.pop_back();
      } else {
        styles.push_back(Apply(styles.back(), t));
      }
      continue;
    }
    // A run is added only when text is about to go into it, and only on a change of style. Hence
    // "a<b></b>c" yields the single run "ac", with no empty bold run between.
    if (runs.empty() || runs.back().style != styles.back()) runs.push_back({{}, styles.back()});
    runs.back().text.append(s, t.begin, t.end - t.begin);
  }
  return runs;
}

std::size_t VisibleLength(std::string_view utf8) {
  const std::u32string s = DecodeUtf8(utf8);
  std::size_t count = 0;
  for (const Token& t : Tokenize(s)) {
    // An unpaired tag is shown literally, so a lone "</b>" counts as four characters.
    if (!t.paired) count += t.end - t.begin;
  }
  return count;
}

std::string VisiblePrefix(std::string_view utf8, std::size_t n) {
  const std::u32string s = DecodeUtf8(utf8);
  std::string out;
  std::vector<TagKind> open;
  std::size_t shown = 0;
  for (const Token& t : Tokenize(s)) {
    // Stopping before the next token leaves out tags that follow the last shown character. With n
    // = 2, "<b>ab</b>c" stops at "</b>" and the loop over open tags adds the closer; n = 0 gives
    // an empty string.
    if (shown == n) break;
    if (t.paired) {
      if (t.closing) {
        open.pop_back();
      } else {
        open.push_back(t.kind);
      }
    }
    // Paired tags are copied whole and not counted, whereas an unpaired one can be cut in the
    // middle: "</b>" with n = 2 gives "</".
    for (std::size_t i = t.begin; i < t.end && (t.paired || shown < n); ++i) {
      AppendUtf8(out, s[i]);
      if (!t.paired) ++shown;
    }
  }
  for (auto it = open.rbegin(); it != open.rend(); ++it) out += ClosingTag(*it);
  return out;
}

std::size_t RevealCount(std::size_t length, float easedT) {
  // In the default rounding mode ties go to the even number: 5 × 0.5 shows 2 characters, 7 × 0.5
  // shows 4.
  const float shown = std::nearbyint(static_cast<float>(length) * easedT);
  // Written as a negation so that NaN also ends here. Both clamps must precede the cast, because
  // converting a negative or too large float to an integer is undefined.
  if (!(shown > 0)) return 0;
  if (shown >= static_cast<float>(length)) return length;
  return static_cast<std::size_t>(shown);
}

}  // namespace nw::text
