// A prefab use changes what is inside the prefab by path: fields of components on any object,
// objects switched off, children added; a path or key that does not fit is an error at its line.
#include <gtest/gtest.h>

#include "platform/content/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/ui/UI.h"

namespace {

// Each test gets a fresh world whose prefabs come from the overrides fixture folder. Build turns
// scene text into objects held by built_, and Root, Sprite and Label read them back from there
// without owning them. The objects are never handed to the world.
class PrefabOverrides : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.resources().SetContentDir(std::string(NW_SOURCE_DIR) + "/tests/fixtures/overrides");
  }
  // Builds a scene from its text; the errors, if any.
  std::vector<std::string> Build(const std::string& yaml) {
    // Clearing destroys the objects of the build before, so a pointer taken from Root must not be
    // used after the next Build.
    built_.clear();
    std::vector<std::string> errors;
    // The result is dropped because the tests judge a build by its errors, and an empty list means
    // success. The name given here is what each message starts with.
    world_.resources().BuildFromText(yaml, "scene.yaml", built_, &errors);
    return errors;
  }
  nw::GameObject* Root(size_t i = 0) { return built_.at(i).get(); }
  std::string Sprite(nw::GameObject* root, const char* path) {
    // An empty path means the root itself. A path that finds nothing gives "(none)", which makes
    // the comparison fail with a readable value; an object that is found must have an Image.
    nw::GameObject* go = *path ? root->Find(path) : root;
    return go ? go->GetComponent<nw::Image>()->sprite.name : "(none)";
  }
  std::string Label(nw::GameObject* root) {
    return root->Find("Frame/Label")->GetComponent<nw::Text>()->text;
  }

  nw::World world_;
  std::vector<std::unique_ptr<nw::GameObject>> built_;
};

TEST_F(PrefabOverrides, SetFieldsDeepInsideSwitchOffAndAddChildrenForThatUseOnly) {
  // Override paths start below the prefab's root, and "." is the root itself. Comparing with an
  // empty list, not a size, makes a failure print the messages.
  ASSERT_EQ(Build(R"(objects:
  - name: A
    prefab: "Parts/Card"
    overrides:
      Picture: {components: [{type: Image, sprite: "card/sun"}]}
      Frame/Label: {components: [{type: Text, text: "太陽"}]}
      Frame/Badge: {active: false}
      Frame: {children: [{name: Extra, components: [{type: Image, sprite: "card/extra"}]}]}
      .: {components: [{type: Image, sprite: "card/front"}]}
  - {name: B, prefab: "Parts/Card"}
)"),
            std::vector<std::string>{});
  nw::GameObject* a = Root(0);
  EXPECT_EQ(Sprite(a, ""), "card/front");
  EXPECT_EQ(Sprite(a, "Picture"), "card/sun");
  // The override names only the sprite, so the Image's other fields must stay as the prefab set
  // them.
  EXPECT_FALSE(a->Find("Picture")->GetComponent<nw::Image>()->raycastTarget) << "kept";
  EXPECT_EQ(Label(a), "太陽");
  EXPECT_EQ(a->Find("Frame/Label")->GetComponent<nw::Text>()->fontSize, 18) << "kept";
  EXPECT_EQ(a->Find("Frame/Label")->GetComponents<nw::Text>().size(), 1u) << "set, not added";
  EXPECT_FALSE(a->Find("Frame/Badge")->activeSelf());
  ASSERT_NE(a->Find("Frame/Extra"), nullptr);
  EXPECT_EQ(a->Find("Frame")->children().back()->name, "Extra") << "after the prefab's own";
  // The other use of the same prefab is the prefab as it stands.
  nw::GameObject* b = Root(1);
  // A and B come from one build, so a change written into the shared prefab instead of A's own
  // copy would show up here.
  EXPECT_EQ(Sprite(b, ""), "card/back");
  EXPECT_EQ(Sprite(b, "Picture"), "card/blank");
  EXPECT_EQ(Label(b), "?");
  EXPECT_TRUE(b->Find("Frame/Badge")->activeSelf());
  EXPECT_EQ(b->Find("Frame/Extra"), nullptr);
}

TEST_F(PrefabOverrides, APrefabMadeOfAnotherKeepsItsChangesAndAUseChangesThemAgain) {
  ASSERT_EQ(Build(R"(objects:
  - {name: Red, prefab: "Parts/RedCard"}
  - name: Dark
    prefab: "Parts/RedCard"
    overrides:
      Frame/Label: {components: [{type: Text, text: "暗い赤"}]}
)"),
            std::vector<std::string>{});
  EXPECT_EQ(Sprite(Root(0), "Picture"), "card/red");
  EXPECT_EQ(Label(Root(0)), "赤");
  // Dark overrides only the label, so its picture must still be the one RedCard put over Card's.
  EXPECT_EQ(Sprite(Root(1), "Picture"), "card/red");
  EXPECT_EQ(Label(Root(1)), "暗い赤");
}

TEST_F(PrefabOverrides, AnOverrideThatDoesNotFitFailsAtItsLine) {
  struct Case {
    const char* what;
    const char* yaml;
    const char* error;
  };
  const Case cases[] = {
      {"no such path", R"(objects:
  - name: A
    prefab: "Parts/Card"
    overrides:
      Frame/Lable: {active: false}
)",
       "scene.yaml:5: the prefab has no object at 'Frame/Lable'"},
      {"unknown field of a component inside", R"(objects:
  - name: A
    prefab: "Parts/Card"
    overrides:
      Picture: {components: [{type: Image, sprit: "card/sun"}]}
)",
       "scene.yaml:5: component Image has no field 'sprit'"},
      {"unknown object key", R"(objects:
  - name: A
    prefab: "Parts/Card"
    overrides:
      Picture: {visible: false}
)",
       "scene.yaml:5: unknown object key 'visible'"},
      {"another prefab in an override", R"(objects:
  - name: A
    prefab: "Parts/Card"
    overrides:
      Picture: {prefab: "Parts/Card"}
)",
       "scene.yaml:5: an override has no 'prefab'"},
      {"not a map", R"(objects:
  - name: A
    prefab: "Parts/Card"
    overrides: [Picture]
)",
       "scene.yaml:4: overrides must map paths inside the prefab to object keys"},
      {"without a prefab", R"(objects:
  - name: A
    overrides:
      Picture: {active: false}
)",
       "scene.yaml:4: 'overrides' belongs to a prefab use"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto errors = Build(c.yaml);
    // Exactly one message, and the check must stop the test because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
}

}  // namespace
