// Work done on a worker holds its log lines, and the thread that owns the log's sink sends them
// out: a test's capture then sees them, in order and at their levels, and nothing else is kept.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/services/Log.h"

namespace {

TEST(HoldLog, AWorkersLinesWaitForTheMainThreadAndOthersGoStraightOut) {
  nw::LogCapture log;
  std::vector<nw::HeldLine> held;
  std::thread worker([&] {
    nw::HoldLog hold(held);
    nw::Log("opening");
    nw::LogWarning("kept the old one aside");
    nw::LogError("in memory only");
  });
  worker.join();
  nw::Log("the main thread's own line");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"the main thread's own line"})
      << "held lines stay held";
  ASSERT_EQ(held.size(), 3u);
  EXPECT_EQ(held[0].level, nw::LogLevel::Info);
  EXPECT_EQ(held[1].level, nw::LogLevel::Warning);
  EXPECT_EQ(held[2].level, nw::LogLevel::Error);
  nw::SendOut(held);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"the main thread's own line", "opening",
                                                   "kept the old one aside", "in memory only"}));
}

TEST(HoldLog, AHoldInsideAnotherGivesItBackWhenItEnds) {
  nw::LogCapture log;
  std::vector<nw::HeldLine> outer, inner;
  {
    nw::HoldLog a(outer);
    nw::Log("one");
    {
      nw::HoldLog b(inner);
      nw::Log("two");
    }
    nw::Log("three");
  }
  nw::Log("four");
  ASSERT_EQ(outer.size(), 2u);
  EXPECT_EQ(outer[0].line, "one");
  EXPECT_EQ(outer[1].line, "three");
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(inner[0].line, "two");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"four"});
}

}  // namespace
