// A missing manager or hub is a fault: NW_NEED returns from the function, logs the place once,
// and every test run fails on it (the environment below), wherever in the game it happens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/Log.h"

namespace {

class FailOnMissing : public ::testing::Environment {
 public:
  void SetUp() override {
    nw::SetMissingHook([](const char* what, const char* file, int line) {
      ADD_FAILURE_AT(file, line) << "missing " << what;
    });
  }
};
[[maybe_unused]] ::testing::Environment* const kFailOnMissing =
    ::testing::AddGlobalTestEnvironment(new FailOnMissing);

int* g_manager = nullptr;

int ReadManager() {
  NW_NEED(g_manager, -1);
  return *g_manager;
}

TEST(Need, AMissingOneReturnsLogsItsPlaceOnceAndIsToldEveryTime) {
  std::vector<std::string> told;
  nw::MissingHook failing = nw::SetMissingHook([&told](const char* what, const char*, int line) {
    told.push_back(what + (":" + std::to_string(line)));
  });
  nw::LogCapture log;
  EXPECT_EQ(ReadManager(), -1);
  EXPECT_EQ(ReadManager(), -1);
  int manager = 7;
  g_manager = &manager;
  EXPECT_EQ(ReadManager(), 7);
  g_manager = nullptr;
  nw::SetMissingHook(std::move(failing));

  const int line = 26;  // the NW_NEED above
  const std::string place = "g_manager:" + std::to_string(line);
  EXPECT_EQ(told, (std::vector<std::string>{place, place}));
  ASSERT_EQ(log.lines().size(), 1u) << "logged once for its place";
  EXPECT_NE(log.lines()[0].find("NeedTest.cpp:" + std::to_string(line) + ": missing g_manager"),
            std::string::npos)
      << log.lines()[0];
}

}  // namespace
