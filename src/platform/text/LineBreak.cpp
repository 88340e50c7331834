#include "platform/text/LineBreak.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/text/Phrases.h"

namespace nw::text {
namespace {

// Summed advances carry float rounding; a line that fits exactly must not wrap.
constexpr float kFitSlack = 1e-3f;

constexpr std::u32string_view kNoLineStart =
    U"。、，．・：；？！ー」』）］｝〉》】〕’”ゝゞ々"
    U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
    U")]},.!?;:";
constexpr std::u32string_view kNoLineEnd = U"「『（［｛〈《【〔‘“([{";

bool NoLineStart(char32_t cp) {
  return kNoLineStart.find(cp) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t cp) {
  return kNoLineEnd.find(cp) != std::u32string_view::npos;
}
bool IsSpace(char32_t cp) {
  return cp == U' ';
}

// Scripts written without spaces between words, where a line may break between any two
// characters: Hangul, CJK punctuation, kana, ideographs, full- and half-width forms.
bool IsCjk(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) ||
         (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
         (cp >= 0x20000 && cp <= 0x3FFFF);
}

struct Item {
  char32_t cp;
  const Style* style;
  float advance;
};

class Breaker {
 public:
  Breaker(const std::vector<Item>& items, const std::vector<bool>& phrases,
          const LayoutOptions& options, TextLayout& out)
      : items_(items), phrases_(phrases), options_(options), out_(out) {}

  // Lays out items [begin, end), a stretch without "\n", as one or more lines.
  void Segment(std::size_t begin, std::size_t end) {
    std::size_t start = begin;
    for (;;) {
      const std::size_t stop = LineEnd(start, end);
      Emit(start, stop, stop < end);
      if (stop == end) return;
      start = stop;
    }
  }

 private:
  // The last character before i on the line that is not a space, if any.
  std::optional<char32_t> LastInk(std::size_t start, std::size_t i) const {
    while (i > start) {
      --i;
      if (!IsSpace(items_[i].cp)) return items_[i].cp;
    }
    return std::nullopt;
  }

  bool KinsokuAllows(std::size_t start, std::size_t i) const {
    const auto last = LastInk(start, i);
    return last && !NoLineEnd(*last) && !IsSpace(items_[i].cp) && !NoLineStart(items_[i].cp);
  }

  bool CanBreakBefore(std::size_t start, std::size_t i) const {
    const char32_t a = items_[i - 1].cp, b = items_[i].cp;
    if (!IsSpace(a) && !IsCjk(a) && !IsCjk(b)) return false;
    // Japanese wraps between phrases, never inside a word ("どこに|あるのかな？").
    if (IsCjk(a) && IsCjk(b) && !phrases_[i]) return false;
    return KinsokuAllows(start, i);
  }

  // A run wider than the line with no break in it is split by character, still keeping kinsoku
  // where a nearer character allows it.
  std::size_t ForcedBreak(std::size_t start, std::size_t over) const {
    for (std::size_t j = over; j > start; --j) {
      if (KinsokuAllows(start, j)) return j;
    }
    return over;
  }

  // Index where the line beginning at start ends: end itself if the rest fits.
  std::size_t LineEnd(std::size_t start, std::size_t end) const {
    float x = 0;
    bool ink = false;
    std::optional<std::size_t> lastBreak;
    for (std::size_t i = start; i < end; ++i) {
      if (ink && CanBreakBefore(start, i)) lastBreak = i;
      x += items_[i].advance;
      if (IsSpace(items_[i].cp)) continue;
      if (ink && x > options_.maxWidth + kFitSlack) {
        return lastBreak ? *lastBreak : ForcedBreak(start, i);
      }
      ink = true;
    }
    return end;
  }

  void Emit(std::size_t begin, std::size_t end, bool wrapped) {
    std::size_t glyphEnd = end;
    if (wrapped) {
      while (glyphEnd > begin && IsSpace(items_[glyphEnd - 1].cp)) --glyphEnd;
    }
    const std::size_t lineIndex = out_.lines.size();
    Line& line = out_.lines.emplace_back();
    float x = 0;
    for (std::size_t i = begin; i < glyphEnd; ++i) {
      const Item& it = items_[i];
      out_.chars[i] = {lineIndex, line.glyphs.size()};
      line.glyphs.push_back({it.cp, *it.style, x, it.advance, i});
      x += it.advance;
      if (!IsSpace(it.cp)) line.width = x;
      line.size = std::max(line.size, it.style->size.value_or(options_.defaultSize));
    }
    for (std::size_t i = glyphEnd; i < end; ++i) out_.chars[i] = {lineIndex, kNoGlyph};
  }

  const std::vector<Item>& items_;
  const std::vector<bool>& phrases_;  // a phrase starts at the item
  const LayoutOptions& options_;
  TextLayout& out_;
};

// Left and top put none of the free space before the text, centre and middle half, right and
// bottom all of it.
float LeadingSpace(float freeSpace, int position) {
  return position == 0 ? 0 : freeSpace * static_cast<float>(position) / 2;
}

}  // namespace

TextLayout LayoutText(const std::vector<TextRun>& runs, const MeasureFn& measure,
                      const LayoutOptions& options) {
  std::vector<Item> items;
  for (const TextRun& run : runs) {
    for (const char32_t cp : run.text) {
      items.push_back({cp, &run.style, cp == U'\n' ? 0.0f : measure(cp, run.style)});
    }
  }
  std::u32string visible;
  for (const Item& it : items) visible += it.cp;
  const std::vector<bool> phrases = PhraseStarts(visible);
  TextLayout out;
  out.chars.resize(items.size());
  Breaker breaker(items, phrases, options, out);
  const auto sizeOf = [&](std::size_t i) {
    return items[i].style->size.value_or(options.defaultSize);
  };
  std::size_t start = 0;
  for (;;) {
    const auto newline = std::find_if(items.begin() + static_cast<std::ptrdiff_t>(start),
                                      items.end(), [](const Item& it) { return it.cp == U'\n'; });
    const auto end = static_cast<std::size_t>(newline - items.begin());
    breaker.Segment(start, end);
    Line& last = out.lines.back();
    if (end == items.size()) {
      if (last.glyphs.empty()) last.size = start > 0 ? sizeOf(start - 1) : options.defaultSize;
      break;
    }
    if (last.glyphs.empty()) last.size = sizeOf(end);
    out.chars[end] = {out.lines.size() - 1, kNoGlyph};
    start = end + 1;
  }
  for (Line& line : out.lines) {
    line.height = line.size * options.lineSpacing;
    line.y = out.height;
    out.height += line.height;
    out.width = std::max(out.width, line.width);
  }
  return out;
}

std::vector<GlyphRun> LineRuns(const Line& line, std::size_t revealed) {
  std::vector<GlyphRun> runs;
  for (const Glyph& g : line.glyphs) {
    if (g.index >= revealed) break;
    if (runs.empty() || runs.back().style != g.style) runs.push_back({g.style, {}, g.x, 0});
    runs.back().text += g.cp;
    runs.back().width = g.x + g.advance - runs.back().x;
  }
  return runs;
}

float AlignOffsetX(const Line& line, float boxWidth, HAlign align) {
  return LeadingSpace(boxWidth - line.width, static_cast<int>(align));
}

float AlignOffsetY(const TextLayout& layout, float boxHeight, VAlign align) {
  return LeadingSpace(boxHeight - layout.height, static_cast<int>(align));
}

}  // namespace nw::text
