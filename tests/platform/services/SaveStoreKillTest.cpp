// A writer process is killed with SIGKILL at random moments; after every kill the store must open
// cleanly and every key must hold one whole write, the one before or the one after the kill.
//
// The writers are forked by a helper: this test binary started once more with a filter and an
// environment variable. So no writer is forked from the test process itself, which may run other
// threads, and the 200 writers cost a fork each instead of a start of the whole binary.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ChildEnvironment.h"
#include "platform/services/SaveStore.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDirEnv = "NW_SAVESTORE_KILL_DIR";
constexpr int kCommandFd = 3;
constexpr int kReplyFd = 4;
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

// Writes forever, one key per transaction, in the order flags(n), coins(n), bag(n). It carries
// on from the last complete write (the bag's number), so a write cut short by the previous kill
// is done again first.
[[noreturn]] void WriteForever(const fs::path& dir) {
  nw::SaveStore store(dir / nw::SaveStore::kFileName);
  const auto bag = store.LoadMapIntString(kBagKey);
  for (int n = (bag ? NumberOfBag(*bag) : 0) + 1;; ++n) {
    store.SaveMapStringBool(kFlagsKey, FlagsFor(n));
    store.SaveInt(kCoinKey, n);
    store.SaveMapIntString(kBagKey, BagFor(n));
  }
}

// Runs only as the kill test's helper process, started once per test. On each 's' it forks a
// writer and replies with its pid; on each 'r' it reaps that writer and replies with its wait
// status. Forking here is safe: this process runs nothing but this loop, one thread.
TEST(SaveStoreKillChild, ForkWriters) {
  const char* dir = std::getenv(kDirEnv);
  if (!dir) GTEST_SKIP() << "runs only as the helper of SaveStoreKillTest";
  char command = 0;
  pid_t writer = -1;
  while (read(kCommandFd, &command, 1) == 1) {
    int reply = -1;
    if (command == 's') {
      writer = fork();
      if (writer == 0) {
        close(kCommandFd);
        close(kReplyFd);
        WriteForever(dir);
      }
      reply = writer;
    } else if (waitpid(writer, &reply, 0) != writer) {
      reply = -1;
    }
    if (write(kReplyFd, &reply, sizeof reply) != sizeof reply) break;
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

// This test binary started again as the helper, with two pipes to talk to it.
class WriterFactory {
 public:
  explicit WriterFactory(const fs::path& dir) {
    int command[2], reply[2];
    if (pipe2(command, O_CLOEXEC) != 0) return;
    if (pipe2(reply, O_CLOEXEC) != 0) {
      close(command[0]);
      close(command[1]);
      return;
    }
    nwtest::ChildEnvironment env(std::string(kDirEnv) + "=" + dir.string());
    std::string exe = "/proc/self/exe";
    std::string filter = "--gtest_filter=SaveStoreKillChild.ForkWriters";
    char* argv[] = {exe.data(), filter.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, command[0], kCommandFd);
    posix_spawn_file_actions_adddup2(&actions, reply[1], kReplyFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&helper_, exe.c_str(), &actions, nullptr, argv, env.get()) != 0) helper_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(command[0]);
    close(reply[1]);
    commands_ = command[1];
    replies_ = reply[0];
  }
  ~WriterFactory() {
    close(commands_);  // the helper ends at end of input
    close(replies_);
    if (helper_ > 0) waitpid(helper_, nullptr, 0);
  }
  WriterFactory(const WriterFactory&) = delete;
  WriterFactory& operator=(const WriterFactory&) = delete;

  // Pid of a new writer, or -1.
  pid_t Start() { return Ask('s'); }
  // Wait status of the writer that was started last.
  int Reap() { return Ask('r'); }

 private:
  int Ask(char command) {
    int reply = -1;
    pollfd p{replies_, POLLIN, 0};
    if (helper_ <= 0 || write(commands_, &command, 1) != 1 || poll(&p, 1, 60'000) != 1 ||
        read(replies_, &reply, sizeof reply) != sizeof reply)
      return -1;
    return reply;
  }
  pid_t helper_ = -1;
  int commands_ = -1;
  int replies_ = -1;
};

TEST(SaveStoreKillTest, EveryKeyHoldsTheOldOrTheNewValueAfterSigkill) {
  const fs::path dir =
      fs::path(testing::TempDir()) / ("SaveStoreKillTest-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / nw::SaveStore::kFileName;

  WriterFactory writers(dir);
  std::mt19937 rng(20240501);
  // Kills come up to this long after the fork. On a slow or busy machine a writer may not get
  // to write before its kill, so the span grows after a round that wrote nothing and shrinks
  // back after one that did: kills keep landing among the writes on any machine.
  constexpr int kMinSpanUs = 25'000, kMaxSpanUs = 2'000'000;
  int spanUs = kMinSpanUs;
  int lastFlags = 0, lastCoins = 0, lastBag = 0, roundsThatWrote = 0;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    const pid_t pid = writers.Start();
    ASSERT_GT(pid, 0) << "the writer did not start";
    // From the fork on, so kills also land while the store opens and recovers its log.
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, spanUs)(rng)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    const int status = writers.Reap();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself, status " << status;

    // A kill before the writer made its file leaves no store at all. Nothing was written then,
    // and the checks below see every key as never written.
    if (fs::exists(file)) {
      ASSERT_EQ(IntegrityVerdict(file), "ok");
    }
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
    const bool wrote = flags > lastFlags || coins > lastCoins || bag > lastBag;
    roundsThatWrote += wrote ? 1 : 0;
    spanUs = wrote ? std::max(kMinSpanUs, spanUs * 9 / 10) : std::min(kMaxSpanUs, spanUs * 3 / 2);
    lastFlags = flags;
    lastCoins = coins;
    lastBag = bag;
  }
  // The kills landed while writes were going on, not only before the first one.
  EXPECT_GE(roundsThatWrote, kKills / 2);
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".broken-"), std::string::npos) << e.path();
  fs::remove_all(dir);
}

}  // namespace
