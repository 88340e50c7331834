/*
 * Builds small worlds by hand and checks how long M_Data, M_Static and their static members last
 * compared with the scene they were created in. The fixture writes a one-object scene to a
 * temporary folder, and its tests load that scene over hand-made objects to see what remains.
 * Start values can only be seen in a process where no test has run yet, so one test starts this
 * program again with an environment variable and judges it by its exit code.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "platform/ChildEnvironment.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace fs = std::filesystem;

namespace {

// A world whose content folder holds one plain scene, "Next".
class ManagerLifetimeTest : public testing::Test {
 protected:
  void SetUp() override {
    content_ = fs::path(testing::TempDir()) / ("ManagerLifetimeTest-" + std::to_string(getpid()));
    fs::create_directories(content_ / "scenes");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test loads the scene.
    std::ofstream(content_ / "scenes" / "Next.yaml") << "objects:\n  - name: Floor\n";
    world_.resources().SetContentDir(content_.string());
  }
  void TearDown() override {
    // NowRoom is static and would carry over into the next test; it is cleared here while world_
    // still exists.
    M_Static::NowRoom.reset();
    fs::remove_all(content_);
  }

  fs::path content_;
  nw::World world_;
};

TEST_F(ManagerLifetimeTest, ManagersSetInstanceAndSurviveSceneChanges) {
  auto* data = world_.CreateObject("Data")->AddComponent<M_Data>();
  auto* statics = world_.CreateObject("Static")->AddComponent<M_Static>();
  // Control object without a manager: its absence after the load shows that the old scene really
  // was unloaded.
  world_.CreateObject("SceneThing");
  EXPECT_EQ(M_Data::instance, data);
  EXPECT_EQ(M_Static::instance, statics);

  ASSERT_TRUE(world_.LoadSceneNow("Next"));
  EXPECT_NE(world_.Find("Data"), nullptr);
  EXPECT_NE(world_.Find("Static"), nullptr);
  EXPECT_EQ(world_.Find("SceneThing"), nullptr);
  EXPECT_NE(world_.Find("Floor"), nullptr);
  EXPECT_EQ(M_Data::instance, data);
  EXPECT_EQ(M_Static::instance, statics);
}

TEST_F(ManagerLifetimeTest, ZoomTargetOfAnUnloadedSceneReadsAsEmpty) {
  world_.CreateObject("Static")->AddComponent<M_Static>();
  M_Static::NowRoom = world_.CreateObject("Room_Moon");
  // Without this check the last expectation could pass merely because the assignment never took
  // hold.
  ASSERT_TRUE(M_Static::NowRoom);
  ASSERT_TRUE(world_.LoadSceneNow("Next"));
  EXPECT_FALSE(M_Static::NowRoom);
}

TEST(ManagerInstance, ClearedWhenTheManagerGoes) {
  {
    // The world sits in an inner block so that its destructor has run before the two pointers are
    // read.
    nw::World world;
    world.CreateObject("Managers")->AddComponent<M_Data>();
    world.CreateObject("Static")->AddComponent<M_Static>();
  }
  EXPECT_EQ(M_Data::instance, nullptr);
  EXPECT_EQ(M_Static::instance, nullptr);
}

constexpr const char* kStartValuesEnv = "NW_STATIC_START_VALUES";

// Runs only in a process of its own, started by the test below, before anything has touched the
// run-time flags.
TEST(M_StaticStartChild, EveryFieldHasItsStartValue) {
  if (!std::getenv(kStartValuesEnv)) GTEST_SKIP() << "runs only in a fresh process";
  EXPECT_EQ(M_Static::instance, nullptr);
  EXPECT_EQ(M_Static::NowScene, "");
  EXPECT_TRUE(M_Static::bScroll);
  EXPECT_TRUE(M_Static::DiaryC);
  const bool offAtStart[] = {M_Static::bBulb,
                             M_Static::bJailLock,
                             M_Static::bScrollAction,
                             M_Static::bTreasureScroll,
                             M_Static::bTreasureScrollAction,
                             M_Static::PcLockBtn1,
                             M_Static::PcLockBtn2,
                             M_Static::PcLockBtn3,
                             M_Static::PcLockBtn4,
                             M_Static::PcLockBtn5,
                             M_Static::PcLockBtn6,
                             M_Static::PcLockBtn7,
                             M_Static::PcLockBtn8,
                             M_Static::PcLockBtn9,
                             M_Static::PcLockBtn10,
                             M_Static::PcLockBtn11,
                             M_Static::PcLockBtn12,
                             M_Static::DiaryB,
                             M_Static::bTitle,
                             M_Static::bZoomSwitchTreasure};
  // The printed index is the position in the list above, counted from 0: a failure marked 5 means
  // PcLockBtn1.
  for (std::size_t i = 0; i < std::size(offAtStart); ++i) EXPECT_FALSE(offAtStart[i]) << i;
  for (int n : {M_Static::iCryptBoxNumberA, M_Static::iCryptBoxNumberB, M_Static::iCryptBoxNumberC,
                M_Static::iWord, M_Static::HintNumber})
    EXPECT_EQ(n, 0);
  for (const std::string* text : {&M_Static::CollectToyName, &M_Static::sGachaResult,
                                  &M_Static::NowZoom, &M_Static::sGoodsName})
    EXPECT_EQ(*text, "");
  EXPECT_FALSE(M_Static::NowRoom);
  EXPECT_FALSE(M_Static::NowFurniture);
}

// The run-time flags start with their values when the process starts: checked in a fresh copy
// of this test program, since the tests here change them.
TEST(M_StaticStart, EveryFieldHasItsStartValueInAFreshProcess) {
  nwtest::ChildEnvironment env(std::string(kStartValuesEnv) + "=1");
  std::string exe = "/proc/self/exe";
  std::string filter = "--gtest_filter=M_StaticStartChild.EveryFieldHasItsStartValue";
  // posix_spawn takes writable strings and needs a null entry at the end, hence the std::string
  // variables and data().
  char* argv[] = {exe.data(), filter.data(), nullptr};
  pid_t child = -1;
  // posix_spawn returns the error number itself, 0 on success. With no file actions the child
  // shares this process's output, where its failures then appear.
  ASSERT_EQ(posix_spawn(&child, exe.c_str(), nullptr, nullptr, argv, env.get()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WEXITSTATUS has a meaning only for a child that exited by itself, so one killed by a signal
  // has to stop the test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's failures above";
}

}  // namespace
