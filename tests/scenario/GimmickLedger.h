// Which of the 21 gimmicks each stretch of a walk solves. A gimmick's solved flag (the one the
// hint system reads) must turn true during the stretch that plays the moves of its walkthrough
// text, not before and not later; at the end every one of them has been solved that way.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "hints/Game_Hint.h"

namespace walk {

class GimmickLedger {
 public:
  GimmickLedger() { seen_ = SolvedNow(); }

  // Checks that exactly `gimmicks` have been solved since the last check.
  void Solved(const std::string& stretch, std::vector<int> gimmicks) {
    std::vector<int> now = SolvedNow();
    std::vector<int> fresh;
    for (int g : now)
      if (std::find(seen_.begin(), seen_.end(), g) == seen_.end()) fresh.push_back(g);
    std::sort(fresh.begin(), fresh.end());
    std::sort(gimmicks.begin(), gimmicks.end());
    EXPECT_EQ(fresh, gimmicks) << stretch;
    seen_ = now;
  }
  // Every gimmick solved.
  void AllSolved() const {
    for (const HintRow& row : kHintOrder)
      EXPECT_TRUE(M_Data::StoryFlag(row.solved)) << "gimmick " << row.gimmick;
  }

 private:
  static std::vector<int> SolvedNow() {
    std::vector<int> out;
    for (const HintRow& row : kHintOrder)
      if (M_Data::StoryFlag(row.solved)) out.push_back(row.gimmick);
    return out;
  }
  std::vector<int> seen_;
};

}  // namespace walk
