// Flag, event and item names are declared once: content that names one outside the lists fails
// to load with its file and line, and the lists keep the game's exact spelling. A room's remark
// named in content ("room/Name") must be in that room's texts, checked the same way.
#include <gtest/gtest.h>

#include <set>

#include "core/Names.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/World.h"

namespace {

// Some names differ from another only in case; each is its own name.
static_assert(names::IsDeclared<names::kStoryFlags>("MoonBoxUnlockA"));
static_assert(!names::IsDeclared<names::kStoryFlags>("MoonBoxUnLockA"));
static_assert(names::IsDeclared<names::kStoryFlags>("MoonBoxUnLockB"));
static_assert(!names::IsDeclared<names::kStoryFlags>("MoonBoxUnlockB"));

TEST(Names, ContentNamingAnUndeclaredNameFailsToLoadAtItsLine) {
  struct Case {
    const char* what;
    const char* component;  // one line of YAML, at line 4 of the file
    const char* error;      // empty: it loads
  };
  const Case cases[] = {
      {"declared names",
       "{type: Game_TapObject_Get, GetItemName: Key_Moon, GetItemStoryName: GetMoonKey}", ""},
      {"misspelt story flag", "{type: Game_TapObject_Get, GetItemStoryName: GetMoonKy}",
       "scene.yaml:4: unknown story flag 'GetMoonKy'"},
      {"story flag in the wrong case", "{type: Game_TapObject_View, ViewStoryName: MoonBoxUnlockB}",
       "scene.yaml:4: unknown story flag 'MoonBoxUnlockB'"},
      {"story flag where a speech flag goes", "{type: Speak_Room, UnlockSpeak: GetMoonKey}",
       "scene.yaml:4: unknown speech flag 'GetMoonKey'"},
      {"misspelt item", "{type: Game_TapObject_Get, GetItemName: Key_moon}",
       "scene.yaml:4: unknown item 'Key_moon'"},
      {"empty name: none set", "{type: Game_TapObject_Get, GetItemName: \"\"}", ""},
      {"misspelt item tried in vain", "{type: Game_TapObject_ItemWord, WrongItem: knob}",
       "scene.yaml:4: unknown item 'knob'"},
      {"misspelt remark for the item tried in vain",
       "{type: Game_TapObject_ItemWord, WrongItem: Knob, WrongItemRemark: clover/KnobFits}",
       "scene.yaml:4: unknown room remark 'clover/KnobFits'"},
      {"a room's remark", "{type: Game_TapObject_Word, Remark: dia/Mirror}", ""},
      {"a remark its room lacks", "{type: Game_TapObject_Word, Remark: dia/Mirorr}",
       "scene.yaml:4: unknown room remark 'dia/Mirorr'"},
      {"a remark of another room", "{type: Game_TapObject_Word, Remark: moon/Mirror}",
       "scene.yaml:4: unknown room remark 'moon/Mirror'"},
      {"a remark without its room", "{type: Game_TapObject_Word, Remark: Mirror}",
       "scene.yaml:4: unknown room remark 'Mirror'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nw::World world;
    const std::string yaml =
        std::string("objects:\n  - name: Tap\n    components:\n      - ") + c.component + "\n";
    std::vector<std::unique_ptr<nw::GameObject>> built;
    std::vector<std::string> errors;
    const bool ok = world.resources().BuildFromText(yaml, "scene.yaml", built, &errors);
    if (*c.error == '\0') {
      EXPECT_TRUE(ok) << (errors.empty() ? "" : errors[0]);
      continue;
    }
    EXPECT_FALSE(ok);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
}

TEST(Names, ListsHoldEachNameOnce) {
  auto unique = [](const auto& list) {
    return std::set<std::string_view>(list.begin(), list.end()).size() == list.size();
  };
  EXPECT_TRUE(unique(names::kStoryFlags));
  EXPECT_TRUE(unique(names::kSpeechFlags));
  EXPECT_TRUE(unique(names::kOneEvents));
  EXPECT_TRUE(unique(names::kItems));
}

}  // namespace
