// The environment for a copy of this test program started as a helper: this process's own
// environment with one or more variables added, in the form posix_spawn takes.
#pragma once
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace nwtest {

class ChildEnvironment {
 public:
  explicit ChildEnvironment(const std::string& extra)
      : ChildEnvironment(std::vector<std::string>{extra}) {}
  explicit ChildEnvironment(const std::vector<std::string>& extra) {
    for (char** e = environ; *e; ++e) strings_.emplace_back(*e);
    strings_.insert(strings_.end(), extra.begin(), extra.end());
    for (auto& s : strings_) pointers_.push_back(s.data());
    pointers_.push_back(nullptr);
  }
  char** get() { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

}  // namespace nwtest
