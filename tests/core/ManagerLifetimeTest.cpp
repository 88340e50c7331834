#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "platform/GameObject.h"
#include "platform/SceneLoader.h"
#include "platform/World.h"

namespace fs = std::filesystem;

namespace {

// A world whose content folder holds one plain scene, "Next".
class ManagerLifetimeTest : public testing::Test {
 protected:
  void SetUp() override {
    content_ = fs::path(testing::TempDir()) / ("ManagerLifetimeTest-" + std::to_string(getpid()));
    fs::create_directories(content_ / "scenes");
    std::ofstream(content_ / "scenes" / "Next.yaml") << "objects:\n  - name: Floor\n";
    world_.resources().SetContentDir(content_.string());
  }
  void TearDown() override {
    M_Static::NowRoom.reset();
    fs::remove_all(content_);
  }

  fs::path content_;
  nw::World world_;
};

TEST_F(ManagerLifetimeTest, ManagersSetInstanceAndSurviveSceneChanges) {
  auto* data = world_.CreateObject("Data")->AddComponent<M_Data>();
  auto* statics = world_.CreateObject("Static")->AddComponent<M_Static>();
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
  ASSERT_TRUE(M_Static::NowRoom);
  ASSERT_TRUE(world_.LoadSceneNow("Next"));
  EXPECT_FALSE(M_Static::NowRoom);
}

TEST(ManagerInstance, ClearedWhenTheManagerGoes) {
  {
    nw::World world;
    world.CreateObject("Managers")->AddComponent<M_Data>();
    world.CreateObject("Static")->AddComponent<M_Static>();
  }
  EXPECT_EQ(M_Data::instance, nullptr);
  EXPECT_EQ(M_Static::instance, nullptr);
}

}  // namespace
