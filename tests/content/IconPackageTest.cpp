// A build without the icon package stops with a message saying what is missing and how to
// install it, both when it is configured and when the icons are extracted, instead of building a
// game whose icons all draw as nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/ScratchDir.h"

namespace {

struct Outcome {
  int exitCode = -1;
  std::string output;  // standard output and error
};

Outcome RunCommand(const std::string& command) {
  Outcome o;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return o;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) o.output.append(buffer, n);
  const int status = pclose(pipe);
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

const std::string kSource = NW_SOURCE_DIR;

TEST(IconPackage, ConfiguringWithoutItStops) {
  struct Case {
    const char* what;
    std::string node, iconSet, message;
  } cases[] = {
      {"no package", "node", "/nonexistent/fluent-emoji-flat/icons.json",
       "the npm package @iconify-json/fluent-emoji-flat is not installed"},
      {"no node", "", kSource + "/CMakeLists.txt", "node not found"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunCommand("cmake -DNW_NODE='" + c.node + "' -DNW_ICON_SET='" + c.iconSet +
                                 "' -P '" + kSource + "/cmake/IconPackage.cmake'");
    EXPECT_NE(o.exitCode, 0) << c.what << '\n' << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << c.what << '\n' << o.output;
    EXPECT_NE(o.output.find("scripts/install-deps.sh"), std::string::npos) << o.output;
  }
  const Outcome ok = RunCommand("cmake -DNW_NODE=node -DNW_ICON_SET='" + kSource +
                                "/CMakeLists.txt' -P '" + kSource + "/cmake/IconPackage.cmake'");
  EXPECT_EQ(ok.exitCode, 0) << ok.output;
}

// The extraction script, copied where it cannot find the package, fails and leaves no stamp.
TEST(IconPackage, ExtractingWithoutItFails) {
  nwtest::ScratchDir dir("icon-package");
  const auto script = dir.path() / "extract.js";
  std::filesystem::copy_file(kSource + "/tools/icons/extract.js", script);
  const Outcome o =
      RunCommand("node '" + script.string() + "' '" + kSource + "/content/icons.txt' '" +
                 dir.str() + "/icons' '" + dir.str() + "/stamp'");
  EXPECT_EQ(o.exitCode, 1) << o.output;
  EXPECT_NE(o.output.find("@iconify-json/fluent-emoji-flat is not installed"), std::string::npos)
      << o.output;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "stamp"));
}

}  // namespace
