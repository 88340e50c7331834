// The command line and the settings' environment overrides: good options are read, bad numbers
// are refused with a message naming the option, never cast into overflow or an endless run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/content/Config.h"

namespace {

// Calls ParseArgs the way main would: the program name takes slot 0, so the options start at index
// 1. The strings come by value because argv needs writable characters that live until the call
// returns.
bool Parse(std::vector<std::string> args, nw::AppOptions& o, std::string& error) {
  args.insert(args.begin(), "nookwell");
  std::vector<char*> argv;
  // Pointers are taken after the insert above, which may move the strings and leave earlier
  // pointers dangling.
  for (auto& a : args) argv.push_back(a.data());
  return nw::ParseArgs(static_cast<int>(argv.size()), argv.data(), o, &error);
}

TEST(AppOptions, ReadsGoodNumbers) {
  nw::AppOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--headless", "--width", "375", "--height", "667.5", "--seconds", "12.5",
                     "--at", "3", "--seed", "18446744073709551615"},
                    o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.width, 375);
  // The fraction is dropped, not rounded: 667.5 gives 667.
  EXPECT_EQ(o.height, 667);
  EXPECT_DOUBLE_EQ(o.runSeconds, 12.5);
  EXPECT_DOUBLE_EQ(o.screenshotAt, 3);
  // This is 2^64 - 1, the largest 64-bit seed. A detour through double would round it to 2^64, and
  // the table below has that next number refused.
  EXPECT_EQ(o.seed, 18446744073709551615u);
}

TEST(AppOptions, RefusesNumbersOutOfRange) {
  struct Case {
    const char* option;
    const char* value;
  } cases[] = {
      {"--width", "1e10"},  {"--width", "0"},       {"--height", "-5"},
      {"--height", "5000"}, {"--width", "inf"},     {"--width", "nan"},
      {"--seconds", "inf"}, {"--seconds", "1e300"}, {"--seconds", "-1"},
      {"--at", "infinity"}, {"--at", "100000"},     {"--seed", "1.5"},
      {"--seed", "-1"},     {"--seed", "1e30"},     {"--seed", "18446744073709551616"},
      {"--width", "375px"}, {"--seconds", ""},
  };
  for (const auto& c : cases) {
    nw::AppOptions o;
    std::string error;
    EXPECT_FALSE(Parse({c.option, c.value}, o, error)) << c.option << ' ' << c.value;
    // rfind with position 0 matches at the start or not at all, so this is a "starts with" check
    // and the message may go on after the value.
    EXPECT_EQ(error.rfind(std::string("bad number for ") + c.option + ": " + c.value, 0), 0u)
        << error;
    // 414 is the width of a fresh AppOptions, so a refused --width must leave it as it was.
    EXPECT_EQ(o.width, 414) << "nothing of a bad value is kept";
  }
}

// Restores one environment variable when it goes.
struct EnvVar {
  // Unset at both ends, so a value from the shell can't reach the test and none is left for later
  // ones. The name is kept as a pointer, which suits string literals.
  explicit EnvVar(const char* n) : name(n) { unsetenv(name); }
  ~EnvVar() { unsetenv(name); }
  const char* name;
};

TEST(ConfigOverride, TheCapitalNameAsDocumentedAndTheKeysOwnSpelling) {
  nw::Config config;
  config.Set("TimeServiceUrl", "https://file.example/time");
  EnvVar upper("NW_TIMESERVICEURL"), own("NW_TimeServiceUrl");
  EXPECT_EQ(config.GetString("TimeServiceUrl"), "https://file.example/time");
  setenv("NW_TimeServiceUrl", "http://own.example/time", 1);
  EXPECT_EQ(config.GetString("TimeServiceUrl"), "http://own.example/time");
  setenv("NW_TIMESERVICEURL", "http://127.0.0.1:9/time", 1);
  EXPECT_EQ(config.GetString("TimeServiceUrl"), "http://127.0.0.1:9/time")
      << "the documented name wins";
  // A variable set to empty still counts as set: it hides both the other spelling, still set here,
  // and the value in the config.
  setenv("NW_TIMESERVICEURL", "", 1);
  EXPECT_EQ(config.GetString("TimeServiceUrl"), "") << "an empty override turns it off";
}

}  // namespace
