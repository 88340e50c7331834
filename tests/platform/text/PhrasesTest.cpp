// Japanese phrase boundaries: the compiled-in model splits sentences where BudouX's own parser
// does (the splits below are its output for the same sentences), and laid out in a narrow box
// the lines break between those phrases, keeping the kinsoku rules, and never move while typed.
#include "platform/text/Phrases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/LineBreak.h"

namespace nw::text {
namespace {

std::vector<std::string> Split(const std::string& sentence) {
  const std::u32string text = DecodeUtf8(sentence);
  const std::vector<bool> starts = PhraseStarts(text);
  std::vector<std::string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (starts[i]) out.emplace_back();
    AppendUtf8(out.back(), text[i]);
  }
  return out;
}

TEST(Phrases, SplitsAsTheModelsOwnParserDoes) {
  const struct {
    const char* sentence;
    std::vector<std::string> phrases;
  } cases[] = {
      {"どこにあるのかな？", {"どこに", "あるのかな？"}},
      {"壁に何か書かれたものがある", {"壁に", "何か", "書かれた", "ものが", "ある"}},
      {"ヒントは「困った時に読む本」でいつでも読めるよ",
       {"ヒントは", "「困った", "時に", "読む本」で", "いつでも", "読めるよ"}},
      {"次の部屋に入るには専用のカギが必要そう",
       {"次の", "部屋に", "入るには", "専用の", "カギが", "必要そう"}},
      {"今日はいい天気ですね。", {"今日は", "いい天気ですね。"}},
      {"ABCの本を読む", {"ABCの", "本を", "読む"}},
      {"あ", {"あ"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.sentence), c.phrases) << c.sentence;
  EXPECT_TRUE(PhraseStarts(U"").empty());
}

// Every character 16 points wide, as a full-width font at 16.
float Square(char32_t, const Style&) {
  return 16;
}

std::vector<std::string> Lines(const char* text, float width) {
  const TextLayout layout =
      LayoutText(ParseRichText(text), Square, {.maxWidth = width, .defaultSize = 16});
  std::vector<std::string> out;
  for (const Line& line : layout.lines) {
    std::string& s = out.emplace_back();
    for (const Glyph& g : line.glyphs) AppendUtf8(s, g.cp);
  }
  return out;
}

TEST(Phrases, LinesBreakBetweenPhrases) {
  const struct {
    const char* text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      // Once broken inside a word: "どこにあるの/かな？", "書かれたも/のがある".
      {"どこにあるのかな？", 96, {"どこに", "あるのかな？"}},
      {"壁に何か書かれたものがある", 96, {"壁に何か", "書かれた", "ものがある"}},
      // A phrase wider than the line is split between characters, keeping kinsoku: no line
      // starts with "？".
      {"どこにあるのかな？", 64, {"どこに", "あるのか", "な？"}},
      // Rich-text tags do not cut a phrase.
      {"壁に<color=#FF0000>何か</color>書かれたものがある",
       96,
       {"壁に何か", "書かれた", "ものがある"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text;
}

// Typing reveals the laid-out text a character at a time: no glyph of a typed prefix is ever
// elsewhere than in the whole text.
TEST(Phrases, TypingNeverMovesAGlyph) {
  const TextLayout layout =
      LayoutText(ParseRichText("壁に何か書かれたものがある。どこにあるのかな？"), Square,
                 {.maxWidth = 96, .defaultSize = 16});
  for (std::size_t n = 0; n <= layout.chars.size(); ++n) {
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
      const std::vector<GlyphRun> shown = LineRuns(layout.lines[l], n);
      const std::vector<GlyphRun> all = LineRuns(layout.lines[l]);
      for (std::size_t r = 0; r < shown.size(); ++r) {
        EXPECT_EQ(shown[r].x, all[r].x) << n;
        EXPECT_EQ(shown[r].text, all[r].text.substr(0, shown[r].text.size())) << n;
      }
    }
  }
}

}  // namespace
}  // namespace nw::text
