// A fresh, empty folder per test case, removed again when the object goes.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace nwtest {

// Builds its path from the running test's suite, name and process id, and deletes what is there on
// construction and destruction; users create the folder themselves. Two objects alive in one test
// would share a path, and the first to go would delete the other's files.
class TempSaveDir {
 public:
  TempSaveDir() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    path_ =
        std::filesystem::path(testing::TempDir()) / (std::string(test->test_suite_name()) + "-" +
                                                     test->name() + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(path_);
  }
  ~TempSaveDir() { std::filesystem::remove_all(path_); }
  TempSaveDir(const TempSaveDir&) = delete;
  TempSaveDir& operator=(const TempSaveDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace nwtest
