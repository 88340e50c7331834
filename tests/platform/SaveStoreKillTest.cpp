// A writer process is killed with SIGKILL at random moments; after every kill the store must open
// cleanly and every key must hold one whole write, the one before or the one after the kill.
//
// The writer is this test binary started again with a filter and an environment variable, so the
// child is a fresh process (no fork of a process that may run threads or sanitizers' state).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/SaveStore.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kDirEnv = "NW_SAVESTORE_KILL_DIR";
constexpr int kReadyFd = 3;
constexpr int kKills = 200;
constexpr int kFlagCount = 94;
constexpr int kBits = 31;

const char* kFlagsKey = "Data_Story_UnLock";
const char* kCoinKey = "Data_WanCoin";
const char* kBagKey = "Data_Item_Bag";

// Write number n, spread over all 94 flags: flag k carries bit k % 31 of n, so a map mixed from
// two writes shows as disagreeing copies of a bit.
nw::MapStringBool FlagsFor(int n) {
  nw::MapStringBool flags;
  for (int k = 0; k < kFlagCount; ++k) flags["Flag" + std::to_string(k)] = (n >> (k % kBits)) & 1;
  return flags;
}
nw::MapIntString BagFor(int n) {
  nw::MapIntString bag;
  for (int slot = 0; slot < 5; ++slot) bag[slot] = "Item_" + std::to_string(n);
  return bag;
}
// The write number a map stands for, or -1 when it is not one whole write.
int NumberOfFlags(const nw::MapStringBool& flags) {
  int n = 0;
  for (int k = 0; k < kBits; ++k) {
    auto it = flags.find("Flag" + std::to_string(k));
    if (it == flags.end()) return -1;
    n |= static_cast<int>(it->second) << k;
  }
  return flags == FlagsFor(n) ? n : -1;
}
int NumberOfBag(const nw::MapIntString& bag) {
  auto it = bag.find(0);
  if (it == bag.end() || it->second.rfind("Item_", 0) != 0) return -1;
  const int n = std::atoi(it->second.c_str() + 5);
  return bag == BagFor(n) ? n : -1;
}

// Runs only as the kill test's child: writes forever, one key per transaction, in the order
// flags(n), coins(n), bag(n). It carries on from the last complete write (the bag's number), so
// a write cut short by the previous kill is done again first.
TEST(SaveStoreKillChild, Writer) {
  const char* dir = std::getenv(kDirEnv);
  if (!dir) GTEST_SKIP() << "runs only as the child of SaveStoreKillTest";
  const char ready = 'r';
  // Ready before opening, so kills also land while the store opens and recovers its log.
  if (write(kReadyFd, &ready, 1) != 1) _exit(3);
  close(kReadyFd);
  nw::SaveStore store(fs::path(dir) / nw::SaveStore::kFileName);
  const auto bag = store.LoadMapIntString(kBagKey);
  for (int n = (bag ? NumberOfBag(*bag) : 0) + 1;; ++n) {
    store.SaveMapStringBool(kFlagsKey, FlagsFor(n));
    store.SaveInt(kCoinKey, n);
    store.SaveMapIntString(kBagKey, BagFor(n));
  }
}

std::string IntegrityVerdict(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return verdict;
}

// Starts the writer; returns its pid once it reports that it runs, or -1.
pid_t SpawnWriter(const fs::path& dir) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(kDirEnv) + "=" + dir.string());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = "/proc/self/exe";
  std::string filter = "--gtest_filter=SaveStoreKillChild.Writer";
  char* argv[] = {exe.data(), filter.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], kReadyFd);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  char ready = 0;
  pollfd p{fds[0], POLLIN, 0};
  const bool ok = rc == 0 && poll(&p, 1, 60'000) == 1 && read(fds[0], &ready, 1) == 1;
  close(fds[0]);
  if (rc == 0 && !ok) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  return ok ? pid : -1;
}

TEST(SaveStoreKillTest, EveryKeyHoldsTheOldOrTheNewValueAfterSigkill) {
  const fs::path dir =
      fs::path(testing::TempDir()) / ("SaveStoreKillTest-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / nw::SaveStore::kFileName;

  std::mt19937 rng(20240501);
  std::uniform_int_distribution<int> delayUs(0, 25'000);
  int lastFlags = 0, lastCoins = 0, lastBag = 0;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    const pid_t pid = SpawnWriter(dir);
    ASSERT_GT(pid, 0) << "the writer did not start";
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself, status " << status;

    ASSERT_EQ(IntegrityVerdict(file), "ok");
    nw::SaveStore store(file);
    ASSERT_TRUE(store.persistent());
    const int flags =
        store.HasKey(kFlagsKey) ? NumberOfFlags(*store.LoadMapStringBool(kFlagsKey)) : 0;
    const int coins = store.LoadInt(kCoinKey).value_or(0);
    const int bag = store.HasKey(kBagKey) ? NumberOfBag(*store.LoadMapIntString(kBagKey)) : 0;
    ASSERT_GE(flags, 0) << "torn flags";
    ASSERT_GE(bag, 0) << "torn bag";
    // Writes go flags(n), coins(n), bag(n): a kill leaves at most the flags one write ahead.
    ASSERT_TRUE(flags == bag || flags == bag + 1) << flags << " " << bag;
    ASSERT_TRUE(coins == bag || coins == flags) << coins;
    // Nothing committed is ever lost.
    ASSERT_GE(flags, lastFlags);
    ASSERT_GE(coins, lastCoins);
    ASSERT_GE(bag, lastBag);
    lastFlags = flags;
    lastCoins = coins;
    lastBag = bag;
  }
  // The kills landed while writes were going on, not only before the first one.
  EXPECT_GT(lastBag, kKills);
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".broken-"), std::string::npos) << e.path();
  fs::remove_all(dir);
}

}  // namespace
