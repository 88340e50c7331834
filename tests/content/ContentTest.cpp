// Checks every scene and prefab under content/: each loads without errors, and every picture,
// sound, story flag, speech flag and item name it uses exists; no sound field that the game
// plays is left empty.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/Names.h"
#include "platform/Driver.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Synth.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/Reflect.h"
#include "platform/sdl/SdlPictures.h"
#include "platform/services/Log.h"

namespace fs = std::filesystem;

namespace {

std::string ContentDir() {
  return std::string(NW_SOURCE_DIR) + "/content";
}

std::set<std::string> IconNames() {
  std::set<std::string> names;
  std::ifstream in(ContentDir() + "/icons.txt");
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && line[0] != '#') names.insert(line);
  }
  return names;
}

bool PictureExists(const std::string& name, const std::set<std::string>& icons) {
  if (name.empty()) return true;
  if (name.rfind("icon:", 0) == 0) return icons.count(name.substr(5)) > 0;
  return fs::exists(ContentDir() + "/art/" + name + ".svg") ||
         fs::exists(ContentDir() + "/art/" + name + ".png");
}

// The items the bag has icons for: the children of the icon atlas prefab, by name.
const std::set<std::string>& ItemIcons(nw::Resources& res) {
  static const std::set<std::string> names = [&res] {
    std::set<std::string> out;
    if (auto atlas = res.BuildPrefab("Game/ItemIcons", nullptr, nullptr))
      for (auto& child : atlas->children()) out.insert(child->name);
    return out;
  }();
  return names;
}

// Sound fields that may stay empty: the component then plays nothing at that moment. Every other
// sound field must name a clip, or its moment passes in silence.
bool SoundMayBeEmpty(const std::string& type, const std::string& field) {
  static const std::set<std::pair<std::string, std::string>> kOptional = {
      {"ButtonAction", "acPush"},
      {"SceneMove", "SE_Button"},  // a timed move has no button to sound
      {"SplashLogo", "ac_Logo"},
      {"PopContents", "ac_Open"},
      {"Game_TapObject_Get", "ac_Get"},
      {"Game_TapObject_UnLock", "ac_Unlock"},
      {"Game_TapObject_Switch_Lid", "ac_On"},
      {"Game_TapObject_Switch_Lid", "ac_Off"},
      {"AudioSource", "clip"},  // a player: code gives it what it plays
  };
  return kOptional.count({type, field}) > 0;
}

struct Problems {
  std::vector<std::string> list;
  void Add(const std::string& where, const std::string& what) {
    list.push_back(where + ": " + what);
  }
};

class FieldChecker : public nw::Reflector {
 public:
  FieldChecker(const std::string& type, const std::string& where, Problems& p,
               nw::synth::Library& sounds, const std::set<std::string>& icons, nw::Resources& res)
      : type_(type), where_(where), p_(p), sounds_(sounds), icons_(icons), res_(res) {}

 protected:
  void OnField(const char* name, nw::FieldBase& f) override {
    std::string label = f.Label();
    std::string at = where_ + "." + name;
    const std::vector<std::string> texts = f.Texts();
    if (label == "sound" && texts.at(0).empty() && !SoundMayBeEmpty(type_, name))
      p_.Add(at, "names no sound");
    for (const std::string& v : texts) {
      if (label == "picture" || label == "list of picture") {
        if (!PictureExists(v, icons_)) p_.Add(at, "no picture '" + v + "'");
      } else if (label == "sound" || label == "list of sound") {
        if (v.empty() && label == "list of sound") p_.Add(at, "an entry names no sound");
        if (!v.empty() && !sounds_.Has(v)) p_.Add(at, "no sound '" + v + "'");
      }
      if (v.empty()) continue;
      // Flag and item names are checked against their lists as the content loads; an item
      // also needs its close-up and its icon.
      const nw::NamedField* named = nw::FindNamedField(name);
      if (named && named->kind == "item") {
        if (!res_.HasPrefab("Item_View/" + v)) p_.Add(at, "item '" + v + "' has no close-up");
        if (!ItemIcons(res_).count(v)) p_.Add(at, "item '" + v + "' has no icon in Game/ItemIcons");
      }
      if (std::string_view(name) == "PrefabName" && !res_.HasPrefab("UI_Zoom/" + v))
        p_.Add(at, "no close-up prefab 'UI_Zoom/" + v + "'");
    }
  }

 private:
  std::string type_;
  std::string where_;
  Problems& p_;
  nw::synth::Library& sounds_;
  const std::set<std::string>& icons_;
  nw::Resources& res_;
};

void CheckTree(const std::string& file, nw::GameObject* g, Problems& p, nw::synth::Library& sounds,
               const std::set<std::string>& icons, nw::Resources& res) {
  for (auto& c : g->components()) {
    FieldChecker checker(c->TypeName(), file + ": " + g->Path() + "<" + c->TypeName() + ">", p,
                         sounds, icons, res);
    c->Reflect(checker);
  }
  for (auto& ch : g->children()) CheckTree(file, ch.get(), p, sounds, icons, res);
}

class Content : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("nw-content-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    std::string error;
    ASSERT_TRUE(sounds_.LoadDirectory(ContentDir() + "/sound", &error)) << error;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  nw::synth::Library sounds_;
};

TEST_F(Content, EveryScenePrefabPictureSoundAndNameExists) {
  nw::Driver d({.saveDir = dir_.string()});
  nw::Resources& res = d.world().resources();
  auto icons = IconNames();
  Problems problems;

  std::vector<std::string> scenes = res.SceneNames();
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) {
    nw::LogCapture log;
    if (!d.world().LoadSceneNow(scene)) {
      for (auto& l : log.lines()) problems.Add("scene " + scene, l);
      continue;
    }
    for (auto& r : d.world().roots())
      CheckTree("scene " + scene, r.get(), problems, sounds_, icons, res);
  }
  // Prefabs are checked inside the game scene, where the objects they refer to exist.
  if (res.HasScene("Game")) d.world().LoadSceneNow("Game");
  for (const std::string& prefab : res.PrefabPaths()) {
    std::vector<std::string> errors;
    auto built = res.BuildPrefab(prefab, nullptr, &errors);
    for (auto& e : errors) problems.Add("prefab " + prefab, e);
    if (built) CheckTree("prefab " + prefab, built.get(), problems, sounds_, icons, res);
  }
  // Every declared item has its close-up and its icon; every close-up is of a declared item.
  for (std::string_view declared : names::kItems) {
    const std::string item(declared);
    if (!res.HasPrefab("Item_View/" + item)) problems.Add("item " + item, "has no close-up");
    if (!ItemIcons(res).count(item)) problems.Add("item " + item, "has no icon in Game/ItemIcons");
  }
  for (const std::string& prefab : res.PrefabPaths())
    if (prefab.rfind("Item_View/", 0) == 0 &&
        !names::IsDeclared<names::kItems>(prefab.substr(std::string("Item_View/").size())))
      problems.Add("prefab " + prefab, "is the close-up of no declared item (core/Names.h)");
  for (auto& p : problems.list) ADD_FAILURE() << p;
}

// A text field that names a flag or an item by its name (…Story…, …Speak…, …Item) is one that
// loading checks against the declared names, so a new such field cannot slip past the check.
TEST(ContentNames, EveryFieldNamedForAFlagOrAnItemIsChecked) {
  class TextFields : public nw::Reflector {
   public:
    std::vector<std::string> names;

   protected:
    void OnField(const char* name, nw::FieldBase& f) override {
      if (std::string_view(f.Label()) == "text") names.push_back(name);
    }
  };
  for (const std::string& type : nw::ComponentRegistry::Get().Names()) {
    auto component = nw::ComponentRegistry::Get().Create(type);
    TextFields fields;
    component->Reflect(fields);
    for (const std::string& field : fields.names) {
      const bool looksNamed = field.find("Story") != std::string::npos ||
                              field.find("Speak") != std::string::npos || field.ends_with("Item") ||
                              field.ends_with("ItemName");
      if (looksNamed && !nw::FindNamedField(field))
        ADD_FAILURE() << type << "." << field
                      << " looks like a flag or item name: declare it in src/core/Names.cpp";
    }
  }
}

// Every animator controller under content/anim parses, and every picture its clips show exists.
TEST(ContentAnim, EveryControllerParsesAndShowsOnlyPicturesThatExist) {
  auto icons = IconNames();
  int controllers = 0;
  for (const auto& entry : fs::directory_iterator(ContentDir() + "/anim")) {
    if (entry.path().extension() != ".yaml") continue;
    ++controllers;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    auto c = nw::AnimatorController::Parse(text.str(), entry.path().string(), &errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    if (!c) continue;
    for (const nw::AnimState& s : c->states())
      for (const nw::AnimTrack& t : s.tracks)
        for (const nw::AnimKey& k : t.keys)
          if (t.property == nw::AnimTrack::Property::Sprite && !PictureExists(k.picture, icons))
            ADD_FAILURE() << entry.path().filename() << " " << s.name << ": no picture '"
                          << k.picture << "'";
  }
  EXPECT_GT(controllers, 0);
}

// Every icon the content lists was extracted by the build: a name the icon set lacks would only
// warn at build time and then draw nothing.
TEST(ContentIcons, EveryListedIconIsBuiltAsAPicture) {
  const auto icons = IconNames();
  ASSERT_FALSE(icons.empty());
  const fs::path dir = nw::DefaultIconDir();
  for (const std::string& name : icons) {
    std::ifstream in(dir / (name + ".svg"));
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "<svg") << name << " in " << dir;
  }
}

}  // namespace
