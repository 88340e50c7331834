#include "platform/text/Phrases.h"

#include <array>
#include <string_view>
#include <unordered_map>

#include "platform/text/RichText.h"

namespace nw::text {
namespace {

// Where a feature's characters lie, from the place between characters i - 1 and i: the group's
// first character's offset from i and its length.
struct Window {
  int from, length;
};
// UW1 … UW6, BW1 … BW3, TW1 … TW4, in the generated table's numbering.
constexpr std::array<Window, 13> kWindows = {{{-3, 1},
                                              {-2, 1},
                                              {-1, 1},
                                              {0, 1},
                                              {1, 1},
                                              {2, 1},
                                              {-2, 2},
                                              {-1, 2},
                                              {0, 2},
                                              {-3, 3},
                                              {-2, 3},
                                              {-1, 3},
                                              {0, 3}}};

struct Feature {
  int group;
  std::string_view key;  // UTF-8
  int score;
};
constexpr Feature kFeatures[] = {
#include "budoux_ja.inc"
};

struct Model {
  std::array<std::unordered_map<std::string_view, int>, kWindows.size()> groups;
  long total = 0;  // a place is a boundary when its features score more than half of this
  Model() {
    for (const Feature& f : kFeatures) {
      groups[static_cast<size_t>(f.group)].emplace(f.key, f.score);
      total += f.score;
    }
  }
};

const Model& TheModel() {
  static const Model model;
  return model;
}

}  // namespace

std::vector<bool> PhraseStarts(const std::u32string& text) {
  const Model& model = TheModel();
  const int n = static_cast<int>(text.size());
  std::vector<bool> starts(text.size(), false);
  std::string key;
  for (int i = 1; i < n; ++i) {
    long score = 0;
    for (size_t g = 0; g < kWindows.size(); ++g) {
      const Window w = kWindows[g];
      // A window that runs past either end of the text matches nothing.
      if (i + w.from < 0 || i + w.from + w.length > n) continue;
      key.clear();
      for (int k = 0; k < w.length; ++k) AppendUtf8(key, text[static_cast<size_t>(i + w.from + k)]);
      const auto& group = model.groups[g];
      if (auto it = group.find(key); it != group.end()) score += it->second;
    }
    starts[static_cast<size_t>(i)] = 2 * score > model.total;
  }
  return starts;
}

}  // namespace nw::text
