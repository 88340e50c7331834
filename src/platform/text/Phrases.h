// Japanese phrase boundaries, for line breaks that fall between phrases ("どこに|あるのかな？")
// rather than inside a word. The scores come from BudouX's Japanese model (npm package budoux,
// Apache-2.0), compiled in at build time: each place between two characters is scored by the
// characters around it, one to three at a time, and is a boundary when the score is above zero.
#pragma once
#include <string>
#include <vector>

namespace nw::text {

// One flag per character of `text`: true where a phrase begins, before that character. The first
// character is never flagged.
std::vector<bool> PhraseStarts(const std::u32string& text);

}  // namespace nw::text
