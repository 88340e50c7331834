// References written inside a prefab resolve from the prefab's own root first, and may also
// name objects of the scene that uses the prefab.
#include <gtest/gtest.h>

#include "platform/content/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"

namespace {

// A scene object carries this component so that a button inside a prefab has something outside the
// prefab to call. Reflect offers the method by name, and the count shows whether the click
// arrived.
class PrefabRefPing : public nw::Component {
  NW_COMPONENT_BODY(PrefabRefPing)

 public:
  int pings = 0;
  void Reflect(nw::Reflector& r) override {
    r.Method("Ping", [this] { ++pings; });
  }
};
NW_REGISTER_COMPONENT(PrefabRefPing)

std::string Fixture() {
  return std::string(NW_SOURCE_DIR) + "/tests/fixtures/prefabrefs";
}

TEST(PrefabRefs, PrefabInSceneResolvesOwnChildrenAndSceneObjects) {
  nw::World world;
  world.resources().SetContentDir(Fixture());
  ASSERT_TRUE(world.LoadSceneNow("Main"));
  nw::GameObject* panel = world.FindByPath("Canvas/Panel");
  ASSERT_NE(panel, nullptr);
  auto* button = panel->GetComponent<nw::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->targetGraphic.get(), panel->Find("Label")->GetComponent<nw::Graphic>());
  // The listener was written in the prefab but its target stands in the scene. A count of exactly
  // 1 shows that it was found and hooked up once.
  button->onClick.Invoke();
  EXPECT_EQ(world.FindByPath("Canvas/Target")->GetComponent<PrefabRefPing>()->pings, 1);
}

TEST(PrefabRefs, StandalonePrefabReportsReferencesItCannotReach) {
  nw::World world;
  world.resources().SetContentDir(Fixture());
  std::vector<std::string> errors;
  // With no parent there is no scene around the prefab, so its reference to Canvas/Target has
  // nowhere to resolve and the whole build is refused.
  auto panel = world.resources().BuildPrefab("Parts/Panel", nullptr, &errors);
  EXPECT_EQ(panel, nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Parts/Panel.yaml:"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Canvas/Target"), std::string::npos) << errors[0];
}

}  // namespace
