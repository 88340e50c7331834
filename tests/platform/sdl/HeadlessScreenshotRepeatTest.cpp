// The headless game draws the same picture every time it is run with the same seed: the media
// test scene, with its typing, running animation and randomly drawn sparkles, shot by separate
// runs of the game itself at the same moment.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/TempSaveDir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs the built game headless and returns the bytes of its screenshot ("" when it failed).
std::string Shot(const fs::path& dir, const std::string& name, int seed) {
  const std::string exe = std::string(NW_BUILD_DIR) + "/nookwell";
  const std::string png = (dir / (name + ".png")).string();
  std::vector<std::string> args = {exe,
                                   "--headless",
                                   "--scene",
                                   "MediaTest",
                                   "--seed",
                                   std::to_string(seed),
                                   "--save-dir",
                                   (dir / ("save-" + name)).string(),
                                   "--screenshot",
                                   png,
                                   "--at",
                                   "1.5"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    ADD_FAILURE() << "cannot start " << exe;
    return "";
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": status " << status;
  std::ifstream in(png, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HeadlessScreenshot, SameSeedGivesTheSamePixelsFromRunToRun) {
  nwtest::TempSaveDir dir;
  fs::create_directories(dir.path());
  const std::string first = Shot(dir.path(), "first", 7);
  const std::string second = Shot(dir.path(), "second", 7);
  const std::string otherSeed = Shot(dir.path(), "other", 8);
  ASSERT_GT(first.size(), 10'000u) << "a picture of the whole scene";
  EXPECT_TRUE(first == second) << "two runs with seed 7 drew different pictures";
  // The seed reaches the picture (the sparkles), so the check above is not an empty one.
  EXPECT_FALSE(first == otherSeed) << "seed 8 drew exactly what seed 7 did";
}

}  // namespace
