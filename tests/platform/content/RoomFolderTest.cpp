// A room folder under content/rooms/ is a second place for prefabs, under the same paths as
// content/prefabs; a path found in two places is an error at its use.
#include <gtest/gtest.h>

#include "platform/content/SceneLoader.h"
#include "platform/scene/World.h"

namespace {

std::string Fixture() {
  return std::string(NW_SOURCE_DIR) + "/tests/fixtures/roomfolders";
}

TEST(RoomFolders, PrefabsOfEveryRoomFolderLoadByTheirPathAndTopFilesAreNotPrefabs) {
  nw::World world;
  world.resources().SetContentDir(Fixture());
  EXPECT_EQ(world.resources().PrefabPaths(),
            (std::vector<std::string>{"Parts/Alpha", "Parts/Shared", "Parts/Twice"}));
  EXPECT_FALSE(world.resources().HasPrefab("texts"));
  std::vector<std::string> errors;
  auto alpha = world.resources().BuildPrefab("Parts/Alpha", nullptr, &errors);
  ASSERT_NE(alpha, nullptr) << (errors.empty() ? "" : errors[0]);
  EXPECT_NE(alpha->Find("Inner"), nullptr);  // a room's prefab uses a shared one
}

TEST(RoomFolders, APathInTwoRoomFoldersFailsAtItsUseNamingBothFiles) {
  nw::World world;
  world.resources().SetContentDir(Fixture());
  std::vector<std::unique_ptr<nw::GameObject>> built;
  std::vector<std::string> errors;
  EXPECT_FALSE(world.resources().BuildScene("Main", built, &errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("scenes/Main.yaml:4: prefab 'Parts/Twice' is both "), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[0].find("rooms/alpha/Parts/Twice.yaml and "), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("rooms/beta/Parts/Twice.yaml"), std::string::npos) << errors[0];
}

}  // namespace
