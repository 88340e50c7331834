// Libraries opened when first needed: a function is found and called, a library or a function
// that is not there is said so by name, and a library asked for by several threads at once is
// opened once with one answer for all.
#include "platform/services/LateLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

using Cosine = double(double);

TEST(LateLibrary, FindsAFunctionOrSaysWhatIsMissing) {
  struct Case {
    const char* soname;
    const char* function;
    bool opens, binds;
    const char* why;  // part of the reason given
  } cases[] = {
      {"libm.so.6", "cos", true, true, ""},
      {"libm.so.6", "no_such_function", true, false, "libm.so.6 has no no_such_function"},
      {"libnookwell-nothing.so.9", "cos", false, false, "libnookwell-nothing.so.9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.soname) + " " + c.function);
    nw::LateLibrary library(c.soname);
    std::string why;
    EXPECT_EQ(library.Open(&why), c.opens);
    Cosine* fn = nullptr;
    if (c.opens) {
      EXPECT_EQ(library.Bind(fn, c.function, &why), c.binds);
    }
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    if (c.binds) {
      EXPECT_DOUBLE_EQ(fn(0.5), std::cos(0.5));
    }
    std::string again;
    EXPECT_EQ(library.Open(&again), c.opens) << "the first answer stands";
    if (!c.opens) {
      EXPECT_EQ(again, why);
    }
  }
}

TEST(LateLibrary, ThreadsAskingAtOnceGetOneAnswer) {
  struct Case {
    const char* soname;
    int opens;
  } cases[] = {{"libm.so.6", 1}, {"libnookwell-nothing.so.9", 0}};
  for (const Case& c : cases) {
    nw::LateLibrary library(c.soname);
    std::vector<int> opened(8, -1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < opened.size(); ++i)
      threads.emplace_back([&, i] { opened[i] = library.Open(nullptr) ? 1 : 0; });
    for (auto& t : threads) t.join();
    for (int o : opened) EXPECT_EQ(o, c.opens) << c.soname;
  }
}

}  // namespace
