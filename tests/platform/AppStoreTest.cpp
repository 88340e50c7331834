// The window's app opens its save store on a worker while the window comes up; a headless one
// opens it at once, and one that was not told to opens it when first asked. Either way the game
// finds the same store: what it holds, whether it lasts, and the lines its opening logged, which
// reach the main thread's log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/TempSaveDir.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"

namespace {

namespace fs = std::filesystem;

struct Opened {
  bool persistent = false;
  int coins = -1;
  std::vector<std::string> log;
};

enum class Way { kHeadless, kMeanwhile, kWhenAsked };

Opened OpenIn(const fs::path& saveDir, Way way, bool use) {
  nw::AppOptions o;
  o.headless = way == Way::kHeadless;
  o.saveDir = saveDir.string();
  Opened out;
  nw::LogCapture log;
  {
    nw::App app(o);
    if (way == Way::kMeanwhile) app.OpenStoreMeanwhile();
    if (use) {
      out.persistent = app.store().persistent();
      out.coins = app.store().LoadInt("Data_WanCoin").value_or(-1);
    }
  }
  out.log = log.lines();
  return out;
}

TEST(AppStore, TheStoreOpensTheSameOnAWorkerAsAtOnce) {
  struct Case {
    const char* name;
    void (*prepare)(const fs::path& saveDir);
    bool use;  // the game asks for the store (a window closed at once never does)
    int coins;
    const char* logPart;  // in the only line logged; "" for none
  };
  const Case cases[] = {
      {"fresh folder", [](const fs::path&) {}, true, -1, ""},
      {"saved coins",
       [](const fs::path& d) {
         fs::create_directories(d);
         nw::SaveStore(d / nw::SaveStore::kFileName).SaveInt("Data_WanCoin", 12);
       },
       true, 12, ""},
      {"broken file",
       [](const fs::path& d) {
         fs::create_directories(d);
         std::ofstream(d / nw::SaveStore::kFileName) << "not a store at all, just some words";
       },
       true, -1, "started a fresh one"},
      {"broken file, store never asked for",
       [](const fs::path& d) {
         fs::create_directories(d);
         std::ofstream(d / nw::SaveStore::kFileName) << "not a store at all, just some words";
       },
       false, -1, "started a fresh one"},
  };
  for (const Case& c : cases) {
    for (Way way : {Way::kHeadless, Way::kMeanwhile, Way::kWhenAsked}) {
      SCOPED_TRACE(std::string(c.name) + (way == Way::kHeadless    ? ", headless"
                                          : way == Way::kMeanwhile ? ", on a worker"
                                                                   : ", when asked"));
      nwtest::TempSaveDir dir;
      c.prepare(dir.path());
      const Opened opened = OpenIn(dir.path(), way, c.use);
      if (c.use) {
        EXPECT_TRUE(opened.persistent);
        EXPECT_EQ(opened.coins, c.coins);
      }
      if (*c.logPart) {
        ASSERT_EQ(opened.log.size(), 1u);
        EXPECT_NE(opened.log[0].find(c.logPart), std::string::npos) << opened.log[0];
      } else {
        EXPECT_TRUE(opened.log.empty()) << opened.log.front();
      }
      EXPECT_TRUE(fs::exists(dir.path() / nw::SaveStore::kFileName)) << "the store was made";
    }
  }
}

}  // namespace
