// Scene and prefab files: every kind of error names its file and line and loads nothing; good
// files set every field and resolve every reference.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/CoreTestSupport.h"
#include "platform/TempSaveDir.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/UI.h"

namespace {

using coretest::FieldBag;
using coretest::Journal;
using coretest::LifeRecorder;

// One bad scene text and what its first error must say. The default for the last field is an empty
// string, which is found in any message, so cases that leave it out pass that check.
struct ErrorCase {
  const char* name;
  const char* yaml;
  const char* expected;   // the start of the first error: "file:line: ..."
  const char* also = "";  // and a part further on
};

// Seventy objects, each the only child of the one before.
std::string TooDeep() {
  std::string yaml = "objects:\n";
  std::string indent = "  ";
  for (int depth = 0; depth < 70; ++depth) {
    // "children:" sits two columns in from the dash, in line with "name", and the next level's
    // dash two columns further, which is why the indent grows by four.
    yaml += indent + "- name: Level" + std::to_string(depth) + "\n" + indent + "  children:\n";
    indent += "    ";
  }
  return yaml + indent + "- name: Bottom\n";
}

// Runs each text through BuildFromText in a world of its own and checks three things: the call
// fails, no objects are left over, and the first error starts with the right file and line.
TEST(SceneLoader, EveryErrorNamesFileAndLine) {
  // The table keeps only a pointer to this text, so the string needs a name and must live as long
  // as the loop.
  const std::string kTooDeep = TooDeep();
  const ErrorCase cases[] = {
      {"unknown component", R"(objects:
  - name: A
    components:
      - {type: NoSuchThing}
)",
       "case.yaml:4: unknown component 'NoSuchThing'"},
      {"unknown field", R"(objects:
  - name: A
    components:
      - type: FieldBag
        colour: 3
)",
       "case.yaml:5: component FieldBag has no field 'colour'"},
      {"wrong type: text for a number", R"(objects:
  - name: A
    components: [{type: FieldBag, count: many}]
)",
       "case.yaml:3: expected a whole number, got 'many'"},
      {"wrong type: a number for a list", R"(objects:
  - name: A
    components:
      - type: FieldBag
        numbers: 3
)",
       "case.yaml:5: expected a list of"},
      {"wrong type: short vector", R"(objects:
  - name: A
    components:
      - type: FieldBag
        offset: [1]
)",
       "case.yaml:5: expected [x, y]"},
      {"unknown enum value", R"(objects:
  - name: A
    components: [{type: FieldBag, mood: Sleepy}]
)",
       "case.yaml:3: unknown value 'Sleepy' (one of: Calm, Busy)"},
      {"unresolved path", R"(objects:
  - name: A
    components:
      - type: FieldBag
        go_Target: A/Missing
)",
       "case.yaml:5: no object at path 'A/Missing'"},
      {"referenced object lacks the component", R"(objects:
  - name: A
    components:
      - type: FieldBag
        recorder: B
  - name: B
)",
       "case.yaml:5: 'B' has no component LifeRecorder"},
      {"listener method nobody has", R"(objects:
  - name: A
    components:
      - type: FieldBag
        onPush: [{target: A, method: Push_Nothing}]
)",
       "case.yaml:5: 'A' has no component with method 'Push_Nothing'"},
      {"malformed YAML", R"(objects:
  - name: A
    components: [{type: FieldBag
  - name: B
)",
       "case.yaml:4: "},
      {"unknown object key", R"(objects:
  - name: A
    colour: red
)",
       "case.yaml:3: unknown object key 'colour'"},
      {"unknown prefab", R"(objects:
  - prefab: Core/NoSuchPrefab
)",
       "case.yaml:2: no prefab 'Core/NoSuchPrefab'"},
      {"bad reference inside a prefab: the use's line, then the prefab's own", R"(objects:
  - name: Holder
    children:
      - prefab: Core/BadRef
)",
       "case.yaml:4: in prefab 'Core/BadRef': ",
       "prefabs/Core/BadRef.yaml:4: no object at path 'Nowhere'"},
      {"not a scene file", R"(things: []
)",
       "case.yaml:1: needs 'objects:'"},
      {"objects not a list", R"(objects: {name: A}
)",
       "case.yaml:1: 'objects' must be a list"},
      {"object not a map", R"(objects:
  - just a name
)",
       "case.yaml:2: an object must be a map"},
      {"children not a list", R"(objects:
  - name: A
    children: B
)",
       "case.yaml:3: children must be a list"},
      {"components not a list", R"(objects:
  - name: A
    components: {type: FieldBag}
)",
       "case.yaml:3: components must be a list"},
      {"component without a type", R"(objects:
  - name: A
    components: [{count: 3}]
)",
       "case.yaml:3: a component needs a 'type'"},
      {"rect not a map", R"(objects:
  - name: A
    rect: [1, 2]
)",
       "case.yaml:3: rect must be a map"},
      {"unknown rect key", R"(objects:
  - name: A
    rect: {width: 30}
)",
       "case.yaml:3: unknown rect key 'width'"},
      {"insets of the wrong length", R"(objects:
  - name: A
    rect: {stretch: true, insets: [1, 2]}
)",
       "case.yaml:3: insets are [left, bottom, right, top]"},
      {"position of one number", R"(objects:
  - name: A
    position: [1]
)",
       "case.yaml:3: expected [x, y] or [x, y, z]"},
      {"objects nested past the limit", kTooDeep.c_str(),
       "case.yaml:132: objects nested too deeply"},
      {"prefab that holds itself", R"(objects:
  - name: Start
    children:
      - prefab: Core/Loop
)",
       "case.yaml:4: in prefab 'Core/Loop': ",
       "prefabs/Core/Loop.yaml:5: prefab 'Core/Loop' contains itself"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so no case can lean on what an earlier one loaded.
    nw::World world;
    world.resources().SetContentDir(coretest::FixtureContentDir());
    std::vector<std::unique_ptr<nw::GameObject>> built;
    std::vector<std::string> errors;
    EXPECT_FALSE(world.resources().BuildFromText(c.yaml, "case.yaml", built, &errors));
    // A failed build must not hand back the objects it had made before the error.
    EXPECT_TRUE(built.empty());
    ASSERT_FALSE(errors.empty());
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test. A plain find would also accept the text deeper in the message, behind another
    // file's name.
    EXPECT_EQ(errors.front().rfind(c.expected, 0), 0u) << errors.front();
    EXPECT_NE(errors.front().find(c.also), std::string::npos) << errors.front();
  }
}

TEST(SceneLoader, PrefabThatHoldsItselfIsRefusedWithItsOwnLine) {
  nw::World world;
  world.resources().SetContentDir(coretest::FixtureContentDir());
  // Instantiate takes no error list, so its message can only be read from the log, and the capture
  // must be in place before the call.
  nw::LogCapture log;
  EXPECT_EQ(world.Instantiate("Core/Loop"), nullptr);
  EXPECT_TRUE(log.Contains("prefabs/Core/Loop.yaml:5: prefab 'Core/Loop' contains itself"));
  EXPECT_TRUE(world.roots().empty());
}

TEST(SceneLoader, FailedLoadLeavesTheCurrentSceneWhole) {
  // The journal is shared by the tests of this program, so it is emptied before use. The world
  // lives in an inner block so that it is gone before the last clear, which then also removes
  // anything written while it was torn down.
  Journal().clear();
  {
    nw::World world;
    world.resources().SetContentDir(coretest::FixtureContentDir());
    ASSERT_TRUE(world.LoadSceneNow("CoreLife"));
    // The first step gets the scene's start-up entries out of the way. After the clear that
    // follows, the journal holds only what happens during and after the refused loads.
    world.Step(0.1f);
    Journal().clear();
    size_t roots = world.roots().size();
    {
      nw::LogCapture log;
      // LoadSceneNow reports the failure itself, whereas LoadScene further down only accepts the
      // request and the error comes with the next step.
      EXPECT_FALSE(world.LoadSceneNow("CoreBroken"));
      EXPECT_TRUE(log.Contains("scenes/CoreBroken.yaml:9: no object at path 'Nowhere/ToBeFound'"));
    }
    {
      nw::LogCapture log;
      EXPECT_TRUE(world.LoadScene("CoreBroken"));  // exists; fails when it is due
      // This step tries the load that is due and also runs a frame of the scene that stays. It is
      // the only step since the clear, so the journal checked below must hold one Update for each
      // of A, A1 and B, and no more.
      world.Step(0.1f);
      EXPECT_TRUE(log.Contains("CoreBroken.yaml:9"));
      EXPECT_FALSE(world.LoadScene("NoSuchScene"));
      EXPECT_FALSE(world.LoadScene("../scenes/CoreLife"));  // names stay inside the content
    }
    EXPECT_EQ(world.activeScene(), "CoreLife");
    EXPECT_EQ(world.roots().size(), roots);
    EXPECT_NE(world.Find("A/A1"), nullptr);
    EXPECT_EQ(world.FindByPath("Fine1"), nullptr);
    // Nothing of the refused scene ran, and nothing of the current one stopped.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Update A", "Update A1", "Update B"}));
    Journal().clear();
  }
  Journal().clear();
}

TEST(SceneLoader, RoundTripSetsFieldsAndResolvesReferences) {
  Journal().clear();
  {
    nw::World world;
    world.resources().SetContentDir(coretest::FixtureContentDir());
    nw::LogCapture log;
    // The load might fail without logging, so the message checks for an empty log before taking
    // its first line.
    ASSERT_TRUE(world.LoadSceneNow("CoreRoundTrip")) << (log.lines().empty() ? "" : log.lines()[0]);

    nw::GameObject* holder = world.FindByPath("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->tag, "Player");
    EXPECT_EQ(holder->transform().localPosition(), nw::Vec3(1, 2, 3));
    EXPECT_EQ(holder->transform().localScale(), nw::Vec3(2, 2, 2));
    EXPECT_EQ(holder->transform().localEulerZ(), 45);
    EXPECT_FALSE(holder->Find("Child")->activeSelf());

    auto* bag = holder->GetComponent<FieldBag>();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->title, "こんにちは");
    EXPECT_EQ(bag->count, 7);
    EXPECT_EQ(bag->speed, 1.5f);
    EXPECT_EQ(bag->weight, 2.25);
    EXPECT_TRUE(bag->flag);
    EXPECT_EQ(bag->offset, nw::Vec2(3, 4));
    EXPECT_EQ(bag->spot, nw::Vec3(5, 6, 7));
    // The expected colour goes through the same byte conversion, which avoids writing 128/255 as a
    // rounded decimal.
    EXPECT_EQ(bag->tint, nw::Color::Bytes(255, 0, 0, 128));
    EXPECT_EQ(bag->picture.name, "art/rooms/moon_bg");
    EXPECT_EQ(bag->clip.name, "se_door_open");
    EXPECT_EQ(bag->mood, coretest::Mood::Busy);
    // References are compared as pointers: it must be the very object in the scene, not one that
    // merely has the same name.
    EXPECT_EQ(bag->go_Target.get(), holder->Find("Child"));
    EXPECT_EQ(bag->recorder.get(), world.FindByPath("Other")->GetComponent<LifeRecorder>());
    EXPECT_EQ(bag->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(bag->go_List.size(), 2u);
    EXPECT_EQ(bag->go_List[0].get(), world.FindByPath("Other"));
    EXPECT_EQ(bag->go_List[1].get(), holder->Find("Child"));
    // Invoking the event raises the count on this same bag, so both the target and the method name
    // of the listener were resolved.
    bag->onPush.Invoke();
    EXPECT_EQ(bag->pushes, 1);

    // Two components of one type stay two.
    auto twins = world.FindByPath("Twins")->GetComponents<LifeRecorder>();
    // The order of the file is kept, and the second one alone is switched off, so fields must land
    // on the right twin.
    ASSERT_EQ(twins.size(), 2u);
    EXPECT_EQ(twins[0]->label, "first");
    EXPECT_EQ(twins[1]->label, "second");
    EXPECT_FALSE(twins[1]->enabled());

    // A prefab use keeps the prefab's parts, takes its overrides, and points inside itself.
    nw::GameObject* box = world.FindByPath("UI/Box");
    nw::GameObject* box2 = world.FindByPath("UI/Box2");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box2, nullptr);
    // The use names a component type the prefab already has, so its fields are set on that one and
    // no second is added. The count becomes 9 for Box and stays 1 for Box2.
    EXPECT_EQ(box->GetComponents<FieldBag>().size(), 1u);
    EXPECT_EQ(box->GetComponent<FieldBag>()->count, 9);
    EXPECT_EQ(box2->GetComponent<FieldBag>()->count, 1);
    EXPECT_EQ(box->transform().anchoredPosition(), nw::Vec2(10, 20));
    EXPECT_EQ(box->transform().sizeDelta(), nw::Vec2(50, 50));
    EXPECT_EQ(box->GetComponent<nw::Image>()->color, nw::Color(0, 1, 0, 1));
    // Both uses have a Lid. Each must point to its own, which would fail for one of them if the
    // reference were resolved once and shared.
    EXPECT_EQ(box->GetComponent<FieldBag>()->go_Target.get(), box->Find("Lid"));
    EXPECT_EQ(box2->GetComponent<FieldBag>()->go_Target.get(), box2->Find("Lid"));

    // Instantiate at run time: a fresh copy under the given parent, again pointing inside itself.
    nw::GameObject* made = world.Instantiate("Core/Box", world.FindByPath("UI"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), world.FindByPath("UI"));
    EXPECT_TRUE(made->activeInHierarchy());
    EXPECT_TRUE(made->transform().isRect());
    auto* madeBag = made->GetComponent<FieldBag>();
    EXPECT_EQ(madeBag->go_Target.get(), made->Find("Lid"));
    ASSERT_EQ(madeBag->go_List.size(), 1u);
    EXPECT_EQ(madeBag->go_List[0].get(), made->Find("Lid"));
    EXPECT_EQ(madeBag->count, 1);

    // The message is only evaluated when the check fails, and then there is a first line to read.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    Journal().clear();
  }
  Journal().clear();
}

// Boy has no rect of its own, but its parent has one, so it becomes a rectangle too and [24, -3]
// is taken as its anchored position. The z that was left out is 0.
TEST(SceneLoader, ChildOfARectangleKeepsItsPositionAsItsAnchoredPosition) {
  nw::World world;
  std::vector<std::unique_ptr<nw::GameObject>> built;
  std::vector<std::string> errors;
  ASSERT_TRUE(world.resources().BuildFromText(R"(objects:
  - name: Area
    rect: {size: [180, 40]}
    children:
      - name: Boy
        position: [24, -3]
        children:
          - {name: Defo, position: [0, 2]}
)",
                                              "case.yaml", built, &errors))
      << errors.front();
  nw::GameObject* boy = built.front()->Find("Boy");
  ASSERT_NE(boy, nullptr);
  EXPECT_TRUE(boy->transform().isRect());
  EXPECT_EQ(boy->transform().anchoredPosition(), nw::Vec2(24, -3));
  EXPECT_EQ(boy->transform().localPosition(), nw::Vec3(24, -3, 0));
  EXPECT_EQ(boy->Find("Defo")->transform().localPosition(), nw::Vec3(0, 2, 0));
}

// The window parses every scene and prefab on a worker ahead of need. What loads from that is what
// loads without it: the same objects, the same errors with the same lines, whether the worker has
// finished a file, is on it, or has not come to it yet.
TEST(SceneLoader, FilesParsedAheadLoadAsTheyDoWithout) {
  nwtest::TempSaveDir dir;
  // Folders are made first because opening a file for writing does not create them. The stream is
  // a temporary, so the text is written out and the file closed before the next statement.
  auto write = [&](const std::string& file, const std::string& text) {
    std::filesystem::create_directories((dir.path() / file).parent_path());
    std::ofstream(dir.path() / file) << text;
  };
  write("scenes/Good.yaml", R"(objects:
  - name: Room
    children:
      - {name: Shelf, prefab: "Parts/Shelf"}
      - {name: Lamp}
)");
  write("scenes/Broken.yaml", "objects:\n  - name: A\n    children: [\n");
  write("scenes/Missing.yaml", "objects:\n  - {name: B, prefab: \"Parts/Nowhere\"}\n");
  write("prefabs/Parts/Shelf.yaml", "object:\n  name: Shelf\n  children: [{name: Book}]\n");
  // A lambda cannot name itself while its type is being deduced, so it is passed in as an
  // argument. The result writes each object's children in brackets after its name: Room with a
  // Shelf holding a Book, and a Lamp, gives "Room(Shelf(Book())Lamp())".
  auto names = [](const nw::GameObject& go, auto& self) -> std::string {
    std::string out = go.name + "(";
    for (const auto& c : go.children()) out += self(*c, self);
    return out + ")";
  };
  // Loads the scenes in a fixed order and returns one transcript: for each, whether it loaded and
  // which objects the world then has, and after that the log lines. Two runs behave alike when
  // their transcripts are equal. The world is new each time, so nothing parsed in an earlier run
  // is reused.
  auto play = [&](bool ahead) {
    nw::World world;
    world.resources().SetContentDir(dir.str());
    if (ahead) world.resources().ParseAhead();
    nw::LogCapture log;
    std::string seen;
    // Good comes twice, so the second load follows both a successful one and a refused one.
    for (const char* scene : {"Broken", "Good", "Missing", "Good"}) {
      seen += std::string(scene) + (world.LoadSceneNow(scene) ? " loaded: " : " refused: ");
      for (const auto& r : world.roots()) seen += names(*r, names);
      seen += "\n";
    }
    for (const std::string& line : log.lines()) seen += line + "\n";
    return seen;
  };
  const std::string without = play(false);
  // These two checks make sure the transcript used as the measure is itself right; otherwise two
  // equally wrong runs would pass.
  EXPECT_NE(without.find("Good loaded: Room(Shelf(Book())Lamp())"), std::string::npos) << without;
  EXPECT_NE(without.find("Broken.yaml:4"), std::string::npos) << without;
  // How far the worker has got differs from run to run, so the comparison is repeated to meet more
  // of those moments. It stops at the first run that differs.
  for (int run = 0; run < 20; ++run) ASSERT_EQ(play(true), without) << "run " << run;
}

// Scenes and prefabs are named by their place under the content folder, however the folder is
// written (a trailing slash, a "." in it, a link to it); a room folder's top files are not
// prefabs. Parsed ahead, they load the same.
TEST(SceneLoader, NamesAreTheFilesPlacesUnderTheContentFolderHoweverItIsWritten) {
  nwtest::TempSaveDir dir;
  // The content sits one level down so that the link to it can stand beside it and not inside the
  // folder being searched.
  const std::filesystem::path content = dir.path() / "content";
  auto write = [&](const std::string& file, const std::string& text) {
    std::filesystem::create_directories((content / file).parent_path());
    std::ofstream(content / file) << text;
  };
  // This prefab lies only in the room folder "moon", and its path leaves the room's name out.
  write("scenes/Good.yaml", "objects:\n  - {name: Room, prefab: \"UI_Zoom/Box\"}\n");
  write("scenes/Sub/Deep.yaml", "objects:\n  - {name: Deep, prefab: \"Parts/Shelf\"}\n");
  write("prefabs/Parts/Shelf.yaml", "object:\n  name: Shelf\n");
  write("rooms/moon/UI_Zoom/Box.yaml", "object:\n  name: Box\n  children: [{name: Lid}]\n");
  // A file directly in the room folder, which must not turn up among the prefab paths below.
  write("rooms/moon/texts.yaml", "entry: {}\n");
  std::filesystem::create_directory_symlink(content, dir.path() / "link");
  // Four spellings of one folder, each with and without parsing ahead, must give the same names.
  // The trailing slash, the "." and the link would show up in names worked out from the folder's
  // text alone.
  for (const std::string& spelt : {content.string(), content.string() + "/",
                                   content.string() + "/.", (dir.path() / "link").string()}) {
    for (bool ahead : {false, true}) {
      SCOPED_TRACE(spelt + (ahead ? ", parsed ahead" : ""));
      nw::World world;
      world.resources().SetContentDir(spelt);
      if (ahead) world.resources().ParseAhead();
      // Whole lists are compared, so an extra name, a missing one or a changed order fails as
      // well.
      EXPECT_EQ(world.resources().SceneNames(), (std::vector<std::string>{"Good", "Sub/Deep"}));
      EXPECT_EQ(world.resources().PrefabPaths(),
                (std::vector<std::string>{"Parts/Shelf", "UI_Zoom/Box"}));
      nw::LogCapture log;
      ASSERT_TRUE(world.LoadSceneNow("Good")) << (log.lines().empty() ? "" : log.lines()[0]);
      ASSERT_EQ(world.roots().size(), 1u);
      // Only the room's Box has a Lid, so finding it shows that the room's file was the one used.
      EXPECT_NE(world.roots()[0]->Find("Lid"), nullptr);
      ASSERT_TRUE(world.LoadSceneNow("Sub/Deep"));
      EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    }
  }
}

}  // namespace
